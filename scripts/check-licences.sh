#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Fails when a source file lacks its SPDX-License-Identifier line among its first three lines,
# or when a licence text that LICENSE names is missing. Data, art, fonts and seed corpora
# are covered by LICENSE by folder instead.
set -euo pipefail
cd "$(dirname "$0")/.."

for text in LICENSE LICENSES/MIT.txt LICENSES/CC-BY-4.0.txt assets/fonts/LICENSE-system-font.txt; do
  [ -f "$text" ] || { echo "missing licence file: $text"; exit 1; }
done

missing=$(git ls-files -- '*.h' '*.cpp' '*.js' '*.mjs' '*.html' '*.sh' '*.cmake' '*.in' \
    'CMakeLists.txt' '*/CMakeLists.txt' 'dist/bash-completion/*' '.ci/run' \
    ':!fuzz/corpus/*' ':!tests/resources/vectors/*' |
  while read -r file; do
    head -n 3 "$file" | grep -q 'SPDX-License-Identifier: ' || echo "$file"
  done)
if [ -n "$missing" ]; then
  echo "these files lack an SPDX-License-Identifier line in their first three lines:"
  echo "$missing"
  exit 1
fi
