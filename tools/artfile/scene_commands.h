// SPDX-License-Identifier: MIT
// korvan-artfile's commands for the art scene's formats: sources to those korvan writes and
// back, previews of all rows, and the BDF fonts to PSF2 and raw .F16 and back.
#pragma once

#include <string>
#include <vector>

// Options after the command's operands; each command takes the ones it needs.
struct SceneOptions {
  std::string font;  // "1"-"5" or a .bdf, .psf or .f16 file; empty: the system font
  std::string title, author, group, date;  // override the source's own
  int columns = 0;      // width of an .ANS or .BIN without one in its SAUCE record
  bool blanks = false;  // import: unwritten cells as blanks instead of '.'
  std::string name;     // font-import: the BDF family name
};

// Each returns the exit status and prints its own messages ("file: reason").
int ExportScene(const std::string& source, const std::string& out, const SceneOptions& options);
int ImportScene(const std::string& in, const std::string& out, const SceneOptions& options);
int PreviewScene(const std::string& source, const std::string& out, const SceneOptions& options);
int ExportFont(const std::string& source, const std::string& out);
int ImportFont(const std::string& in, const std::string& out, const SceneOptions& options);
