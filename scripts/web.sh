#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the web edition into build-web/site/: index.html, korvan.js, korvan.wasm and the five
# data files, ready for any static web server. Installs what is missing: the native build's
# packages (its build-time tools make the resources), Debian's emscripten, and the JavaScript
# module acorn that Debian's emscripten needs for some link steps (from npm).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=build-web
scripts/deps.sh

if ! command -v em++ >/dev/null; then
  echo "Installing: emscripten"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends emscripten
fi
# Debian's emscripten runs its JavaScript tools with the system's node, which may not see
# Debian's own acorn module.
export NODE_PATH="$root/$out/npm/node_modules${NODE_PATH:+:$NODE_PATH}"
if ! node -e "require('acorn')" 2>/dev/null; then
  echo "Installing: acorn (npm)"
  npm install --silent --no-audit --no-fund --prefix "$out/npm" acorn@8
fi

echo "== native build-time tools (build/release, as scripts/run.sh builds them)"
cmake --preset release >/dev/null
cmake --build --preset release --target fontc artc korvan-datasums

echo "== WebAssembly"
emcmake cmake -S . -B "$out/wasm" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DKORVAN_HOST_TOOLS="$root/build/release" >/dev/null
cmake --build "$out/wasm"

rm -rf "$out/site"
mkdir -p "$out/site"
cp web/index.html "$out/wasm/host/web/korvan.js" "$out/wasm/host/web/korvan.wasm" \
  data/KOR_EDIT.PAK data/KOR_ARTI.PAK data/KOR_REVI.PAK data/KOR_INTE.PAK data/KOR_ANSI.DAT \
  "$out/site/"
echo "== $out/site: $(du -cb "$out"/site/* | tail -1 | cut -f1) bytes"
