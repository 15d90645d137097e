#!/usr/bin/env bash
# Installs what is missing, builds korvan and starts the magazine on the shipped data.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVAN_BENCH=OFF >/dev/null
cmake --build build --target korvan
exec build/host/korvan --data data "$@"
