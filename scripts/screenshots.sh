#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Takes the README and docs screenshots (docs/images/screen-*.png) with the headless host,
# following docs/scripts/screenshots.txt, with the korvan of the Release build (build/release,
# built first if needed).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build --preset release --target korvan
mkdir -p docs/images
build/release/host/korvan --headless --script docs/scripts/screenshots.txt --data data >/dev/null
for name in main-menu section-menu reader art-piece help font-selector exit; do
  [ -s "docs/images/screen-$name.png" ] || { echo "missing docs/images/screen-$name.png" >&2; exit 1; }
done
echo "wrote docs/images/screen-{main-menu,section-menu,reader,art-piece,help,font-selector,exit}.png"

# The web edition's page, when it is built (scripts/web.sh) and its test tools are installed.
if [ -f build-web/site/korvan.wasm ] && [ -d tests/web/node_modules ]; then
  node docs/scripts/web-page.mjs build-web/site docs/images/web-page.png
  echo "wrote docs/images/web-page.png"
fi
