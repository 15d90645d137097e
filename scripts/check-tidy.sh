#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs clang-tidy (the checks in .clang-tidy: bugprone and performance) over every source file
# of the program and its tools, with the compile commands of a build folder (default
# build/test). Fails on any finding.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/test}
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
# Without clang-tidy the report below would be empty: no findings, and nothing checked.
command -v clang-tidy >/dev/null || { echo "clang-tidy: not installed (apt-get install clang-tidy)"; exit 1; }
# clang-tidy exits non-zero on a finding, so its status is not what decides: its report is.
report=$(git ls-files '*.cpp' |
  grep -E '^(platform|render|state|formats|resources|effects|content|screens|app|host|tools)/' |
  grep -v '^host/web/web_frontend.cpp\|^host/web/run_web.cpp' |
  xargs -P "$jobs" -n 8 clang-tidy -p "$build" --quiet --extra-arg=-Wno-unknown-warning-option \
    2>/dev/null || true)
if grep -E 'warning:|error:' <<<"$report"; then
  echo "clang-tidy: the findings above"
  exit 1
fi
echo "clang-tidy: no findings"
