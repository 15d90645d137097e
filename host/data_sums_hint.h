// SPDX-License-Identifier: MIT
// The host's word to an author after the magazine's data check has failed.
#pragma once

#include <string>

namespace host {

// When `dataDirectory` is `sumsSource`, the folder the program's expected sums were computed
// from at build time, and its files are all there: which of them now differ from their sums,
// and how to bring the sums up to date (a rebuild). Empty otherwise: a missing file, or data
// from elsewhere, is what the magazine's own message is about. Sums through the current
// machine's files, whose data directory must be `dataDirectory`.
std::string DataSumsHint(const std::string& dataDirectory, const std::string& sumsSource);

}  // namespace host
