#!/usr/bin/env bash
# Takes the README and docs screenshots (docs/images/screen-*.png) with the headless host,
# following docs/scripts/screenshots.txt. Builds korvan first if needed.
# Usage: scripts/screenshots.sh [BUILD_DIR]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" --target korvan -j 4
mkdir -p docs/images
"$build/host/korvan" --headless --script docs/scripts/screenshots.txt --data data >/dev/null
for name in main-menu section-menu reader art-piece help font-selector exit; do
  [ -s "docs/images/screen-$name.png" ] || { echo "missing docs/images/screen-$name.png" >&2; exit 1; }
done
echo "wrote docs/images/screen-{main-menu,section-menu,reader,art-piece,help,font-selector,exit}.png"
