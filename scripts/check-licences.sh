#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Fails when a source file lacks its SPDX-License-Identifier line among its first three lines,
# when a licence text that LICENSE names is missing, or when a pattern of the Debian copyright
# file (dist/copyright.in) matches no file in the tree. Data, art, fonts and seed corpora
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

# Each pattern of the copyright file's Files fields names files that exist.
stale=$(sed -n '/^Files:/,/^[A-Z][a-zA-Z-]*:/{s/^Files://;/^[A-Z][a-zA-Z-]*:/d;p}' dist/copyright.in |
  tr ' ' '\n' | grep -v '^$' | while read -r pattern; do
    [ "$pattern" = '*' ] || [ -n "$(git ls-files -- "$pattern")" ] || echo "$pattern"
  done)
if [ -n "$stale" ]; then
  echo "these patterns of dist/copyright.in match no file:"
  echo "$stale"
  exit 1
fi
