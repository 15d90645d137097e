#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, checks the layout, builds everything and runs the whole test suite:
# a build with g++ (build/test), the same suite under address and undefined-behaviour
# sanitizers with clang (build/sanitize), a short run of each fuzz target, the Debian
# package from the Release build (build/release, scripts/package.sh: lintian, and a second
# build in another folder that must give the same package), and the web edition
# (build-web, scripts/web.sh) in headless Chromium and under Node. Warnings are errors.
# CMAKE_BUILD_PARALLEL_LEVEL and CTEST_PARALLEL_LEVEL limit the parallel jobs.
set -euo pipefail
cd "$(dirname "$0")/.."

# What only the tests need; scripts/deps.sh adds what the build needs.
test_packages=(
  clang clang-format git
  libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev
  tmux xterm ncurses-term xvfb xauth xdotool x11-apps libxtst-dev libxdamage-dev
  desktop-file-utils appstream man-db groff-base lintian
  ansilove chromium
)
# Node.js and npm for the web edition's tests, from Debian where the machine has none.
command -v node >/dev/null || test_packages+=(nodejs)
command -v npm >/dev/null || test_packages+=(npm)
scripts/deps.sh "${test_packages[@]}"
jobs=${CTEST_PARALLEL_LEVEL:-$(nproc)}

echo "== layout (clang-format), layering and licence lines"
git ls-files '*.h' '*.cpp' | xargs clang-format --dry-run --Werror
scripts/check-layers.sh
scripts/check-licences.sh

echo "== g++ build and tests (build/test)"
cmake --preset test >/dev/null
cmake --build --preset test
ctest --preset test -j "$jobs"

echo "== clang-tidy (bugprone, performance) over build/test's compile commands"
scripts/check-tidy.sh build/test

echo "== clang build with sanitizers and tests (build/sanitize)"
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize
ctest --preset sanitize -j "$jobs"

echo "== fuzz targets, 20 s each, from their seed corpora"
for fuzzer in build/sanitize/fuzz/*_fuzz; do
  [ -x "$fuzzer" ] || continue
  corpus=$(mktemp -d)
  seeds="fuzz/corpus/$(basename "$fuzzer")"
  [ -d "$seeds" ] || { echo "FAILED: $fuzzer has no seed corpus in $seeds"; exit 1; }
  cp "$seeds"/* "$corpus"/
  "$fuzzer" -max_total_time=20 -print_final_stats=0 "$corpus" >/dev/null 2>&1 || { echo "FAILED: $fuzzer"; exit 1; }
  echo "ok: $fuzzer"
  rm -rf "$corpus"
done

echo "== Debian package (build/release)"
scripts/package.sh

echo "== web edition (build-web/site) in headless Chromium, and under Node"
scripts/web.sh
(cd tests/web && npm ci --silent --no-audit --no-fund)
KORVAN_SITE=build-web/site KORVAN_NATIVE=build/test/host/korvan KORVAN_DATA=data \
  KORVAN_NODE=build-web/wasm/host/korvan-node.js node --test --test-concurrency=1 tests/web/
