#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, checks the layout, builds everything and runs the whole test suite:
# a build with g++ (build/test) and clang-tidy over it, the same suite under address and
# undefined-behaviour sanitizers with clang (build/sanitize), a short run of each fuzz target,
# the Debian package from the Release build (build/release, scripts/package.sh: lintian, and a
# second build in another folder that must give the same package), and the web edition
# (build-web, scripts/web.sh) in headless Chromium and under Node. Warnings are errors.
#
# The phases run side by side in three stages: the checks and the builds (clang-tidy after the
# g++ build, the web edition after the package), then the three test runs (one after another
# on a machine of fewer than 8 cores), then the fuzz targets. Each phase writes
# build/test-logs/<phase>.log, printed whole under its title when the phase ends; any failed
# phase fails the command at the end of its stage.
# CMAKE_BUILD_PARALLEL_LEVEL and CTEST_PARALLEL_LEVEL limit the parallel jobs of each phase.
set -euo pipefail
cd "$(dirname "$0")/.."

# What only the tests need; scripts/deps.sh adds what the build needs. The package's and the
# web edition's own scripts would install theirs too, but here they run beside other phases.
test_packages=(
  clang clang-format clang-tidy git
  libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev
  tmux xterm ncurses-term xvfb xauth xdotool x11-apps libxtst-dev libxdamage-dev
  desktop-file-utils appstream man-db groff-base lintian
  ansilove chromium
  dpkg-dev file emscripten
)
# Node.js and npm for the web edition's tests, from Debian where the machine has none.
command -v node >/dev/null || test_packages+=(nodejs)
command -v npm >/dev/null || test_packages+=(npm)
scripts/deps.sh "${test_packages[@]}"
jobs=${CTEST_PARALLEL_LEVEL:-$(nproc)}
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
logs=build/test-logs
rm -rf "$logs"
mkdir -p "$logs"
export jobs logs

# The phases. Each runs in a shell of its own that stops at its first failing command.
checks() {
  git ls-files '*.h' '*.cpp' | xargs clang-format --dry-run --Werror
  scripts/check-layers.sh
  scripts/check-licences.sh
}
gxx_build() {
  cmake --preset test >/dev/null
  cmake --build --preset test
}
sanitize_build() {
  cmake --preset sanitize >/dev/null
  cmake --build --preset sanitize
}
web_build() {
  scripts/web.sh
  (cd tests/web && npm ci --silent --no-audit --no-fund)
}
web_tests() {
  KORVAN_SITE=build-web/site KORVAN_NATIVE=build/test/host/korvan KORVAN_DATA=data \
    KORVAN_NODE=build-web/wasm/host/korvan-node.js \
    node --test --test-concurrency="$jobs" tests/web/
}
# Every fuzz target for 20 s from a copy of its seed corpus, as many at a time as there are
# jobs, so each has a core to itself as when they ran one after another.
fuzz() {
  mkdir -p "$logs/fuzz"
  local targets=()
  for fuzzer in build/sanitize/fuzz/*_fuzz; do
    [ -x "$fuzzer" ] && targets+=("$fuzzer")
  done
  [ ${#targets[@]} -gt 0 ] || { echo "FAILED: no fuzz targets in build/sanitize/fuzz"; exit 1; }
  printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -n 1 bash -euo pipefail -c 'fuzz_target "$1"' fuzz
}
# One target; its output goes to $logs/fuzz/<target>.log, shown (less libFuzzer's progress
# lines) when it fails, and the input that failed is kept beside it.
fuzz_target() {
  local fuzzer=$1 name
  name=$(basename "$fuzzer")
  local seeds=fuzz/corpus/$name log=$logs/fuzz/$name.log
  [ -d "$seeds" ] || { echo "FAILED: $fuzzer has no seed corpus in $seeds"; exit 1; }
  corpus=$(mktemp -d)  # not local: the trap removes it when this shell ends
  trap 'rm -rf "$corpus"' EXIT
  cp "$seeds"/* "$corpus"/
  if ! "$fuzzer" -max_total_time=20 -print_final_stats=0 -artifact_prefix="$logs/fuzz/$name-" \
    "$corpus" >"$log" 2>&1; then
    echo "FAILED: $fuzzer (all of its output: $log)"
    grep -v '^#[0-9]' "$log" || true
    exit 1
  fi
  echo "ok: $fuzzer"
}
export -f checks gxx_build sanitize_build web_build web_tests fuzz fuzz_target

# Runs one phase: `run_phase NAME TITLE COMMAND...`. Its output goes to $logs/NAME.log and is
# printed whole under TITLE when it ends, so that phases side by side keep their lines apart.
# Returns the phase's exit status and notes it in $logs/summary.
run_phase() {
  local name=$1 title=$2 start=$SECONDS status=0
  shift 2
  bash -euo pipefail -c '"$@"' "$name" "$@" >"$logs/$name.log" 2>&1 </dev/null || status=$?
  local took=$((SECONDS - start)) verdict=ok note=""
  [ "$status" -eq 0 ] || { verdict=FAILED; note=", exit $status"; }
  {
    flock 9
    echo "== $title"
    cat "$logs/$name.log"
    echo "-- $verdict: $title, ${took} s$note"
    printf '%-6s %4d s  %s\n' "$verdict" "$took" "$title" >>"$logs/summary"
  } 9>>"$logs/lock"
  return "$status"
}

# Waits for the phases started so far; after a failed one, prints the summary and fails.
end_stage() {
  wait
  if grep -q '^FAILED' "$logs/summary"; then
    summary
    exit 1
  fi
}
summary() {
  echo "== phases, in the order they ended"
  cat "$logs/summary"
  echo "phases: $(grep -c '^ok' "$logs/summary") passed, $(grep -c '^FAILED' "$logs/summary") failed"
}
touch "$logs/summary"

run_phase checks "layout (clang-format), layering and licence lines" checks &
{ run_phase gxx-build "g++ build (build/test)" gxx_build &&
  run_phase tidy "clang-tidy (bugprone, performance) over build/test's compile commands" \
    scripts/check-tidy.sh build/test; } &
run_phase sanitize-build "clang build with sanitizers (build/sanitize)" sanitize_build &
{ run_phase package "Debian package (build/release)" scripts/package.sh &&
  run_phase web-build "web edition (build-web/site)" web_build; } &
end_stage

# Some tests race the wall clock (tmux, Xvfb, xterm, Chromium) and would starve with all
# three runs on a few cores: there, the runs go one after another.
test_run() {
  if [ "$(nproc)" -ge 8 ]; then run_phase "$@" & else run_phase "$@" || true; fi
}
test_run gxx-tests "g++ tests (build/test)" ctest --preset test -j "$jobs"
test_run sanitize-tests "tests under sanitizers (build/sanitize)" ctest --preset sanitize -j "$jobs"
test_run web-tests "web edition in headless Chromium, and under Node" web_tests
end_stage

run_phase fuzz "fuzz targets, 20 s each, $jobs at a time, from their seed corpora" fuzz &
end_stage
summary
