// SPDX-License-Identifier: MIT
// The host's word to an author after the magazine's data check has failed.
#pragma once

#include <string>

namespace host {

// Which data files cannot be opened in `dataDirectory`, by name, wherever it is (unless none
// can: the data lookup says so before the run). Else, when
// `dataDirectory` is the data/ folder of a korvan source tree (CMakePresets.json beside it),
// where the program's expected sums are computed from at build time: which of its files now
// differ from those sums, and the rebuild that brings the sums up to date. Empty otherwise:
// changed data from elsewhere is what the magazine's own message is about. Sums through the
// current machine's files, whose data directory must be `dataDirectory`.
std::string DataSumsHint(const std::string& dataDirectory);

}  // namespace host
