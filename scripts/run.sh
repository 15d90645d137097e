#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, builds korvan and the tools for artists and writers (Release, in
# build/release) and starts the magazine on the shipped data. Options go to korvan.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release
exec build/release/host/korvan --data data "$@"
