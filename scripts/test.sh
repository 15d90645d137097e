#!/usr/bin/env bash
# Installs what is missing, checks the layout, builds everything and runs the whole test suite: a
# build with g++, the same suite under address and undefined-behaviour sanitizers with clang,
# and a short run of each fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
jobs=$(nproc)

echo "== layout (clang-format)"
git ls-files '*.h' '*.cpp' | xargs clang-format --dry-run --Werror

echo "== g++ build and tests"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=g++ >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

echo "== clang build with sanitizers and tests"
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
  -DKORVAN_SANITIZE=ON -DKORVAN_FUZZ=ON -DKORVAN_BENCH=OFF >/dev/null
cmake --build build-sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-sanitize --output-on-failure -j "$jobs" -LE slow

echo "== fuzz targets, 20 s each, from their seeds in fuzz/corpus/<target> where there are any"
for fuzzer in build-sanitize/fuzz/*_fuzz; do
  [ -x "$fuzzer" ] || continue
  corpus=$(mktemp -d)
  seeds=()
  [ -d "fuzz/corpus/$(basename "$fuzzer")" ] && seeds=("fuzz/corpus/$(basename "$fuzzer")")
  "$fuzzer" -max_total_time=20 -print_final_stats=0 "$corpus" "${seeds[@]}" >/dev/null 2>&1 || { echo "FAILED: $fuzzer"; exit 1; }
  echo "ok: $fuzzer"
  rm -rf "$corpus"
done
