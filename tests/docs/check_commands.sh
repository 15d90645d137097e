#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The commands of README.md and docs/*.md as a user types them in a fresh clone. Every code
# block is fenced and tagged: ```sh for commands, ```text (or another language) for
# synopses, output and scripts; an indented or untagged block fails. In each sh command (a
# line, joined at a trailing backslash, split at && and ;) the program must exist: a script
# of scripts/, a preset's build folder and a program built there, one of the four installed
# programs, or a known system program; cmake and ctest presets, build folders and targets
# must exist; files of the tree must exist; the options and commands given to korvan's
# programs must be ones their --help lists. Commands that only read (--help, --version,
# korvan-artfile rows, korvan-pack check and stats, korvan-assets list) are run from the
# source tree with the built programs, and a "# prints X" comment must match their output.
# The korvan programs named in synopses must have the options the synopses give them.
# Usage: check_commands.sh SOURCE_DIR PROGRAM=PATH...
set -euo pipefail
source=$1
shift
declare -A built
for pair in "$@"; do built[${pair%%=*}]=${pair#*=}; done
cd "$source"

failures=0
fail() {
  echo "FAILED: $where: $*"
  failures=$((failures + 1))
}

mapfile -t configure_presets < <(cmake --list-presets 2>/dev/null | sed -n 's/^  "\([^"]*\)".*/\1/p')
mapfile -t build_presets < <(cmake --build --list-presets 2>/dev/null | sed -n 's/^  "\([^"]*\)".*/\1/p')
mapfile -t test_presets < <(ctest --list-presets 2>/dev/null | sed -n 's/^  "\([^"]*\)".*/\1/p')
mapfile -t targets < <(git ls-files '*CMakeLists.txt' '*.cmake' | xargs sed -n \
  's/.*add_\(executable\|custom_target\)( *\([A-Za-z0-9_-]*\).*/\2/p' | sort -u)
[ ${#configure_presets[@]} -gt 0 ] && [ ${#build_presets[@]} -gt 0 ] && [ ${#targets[@]} -gt 0 ] ||
  { echo "FAILED: no presets or targets found"; exit 1; }
system_programs=" apt apt-get sudo python3 sha256sum lintian git man node npm "
declare -A help
for program in "${!built[@]}"; do help[$program]=$("${built[$program]}" --help 2>&1); done

has() {  # has WORD LIST...: WORD is one of LIST
  local word=$1
  shift
  local item
  for item in "$@"; do [ "$item" = "$word" ] && return 0; done
  return 1
}

# A build folder: build/<configure preset> (build-web/ is scripts/web.sh's).
check_folder() {
  local folder=${1#./}
  case $folder in
    build-web | build-web/*) ;;
    build/*)
      local preset=${folder#build/}
      preset=${preset%%/*}
      has "$preset" "${configure_presets[@]}" || fail "$1: no configure preset '$preset' builds into it"
      ;;
    *) fail "$1 is not a preset's build folder" ;;
  esac
}

# Options, and the command word of a tool, against the program's --help.
check_options() {
  local program=$1
  shift
  local text=${help[$program]}
  local word
  for word in "$@"; do
    [[ $word == --[a-z]* ]] || continue
    word=${word%%=*}
    grep -qE -- "(^|[^a-z-])$word([^a-z-]|$)" <<<"$text" || fail "$program has no option $word"
  done
  if [ "$program" != korvan ] && [ $# -gt 0 ] && [[ $1 != -* ]]; then
    grep -qE "^  $1( |$)" <<<"$text" || fail "$program has no command $1"
  fi
}

check_paths() {
  local word
  for word in "$@"; do
    word=${word#./}
    case $word in
      build/* | build-web/*) check_folder "$word" ;;
      data/* | assets/* | docs/* | dist/* | tools/* | tests/* | scripts/* | web/* | LICENSES/* | fuzz/*)
        compgen -G "$word" >/dev/null || fail "no file $word in the tree"
        ;;
    esac
  done
}

check_cmake() {
  local building=no i=1 words=("$@")
  while [ $i -lt ${#words[@]} ]; do
    case ${words[i]} in
      --build | --install)
        [ "${words[i]}" = --build ] && building=yes
        if [ "${words[i + 1]:-}" != --preset ]; then
          check_folder "${words[i + 1]:-}"
          i=$((i + 1))
        fi
        ;;
      --preset)
        local preset=${words[i + 1]:-}
        if [ $building = yes ]; then
          has "$preset" "${build_presets[@]}" || fail "no build preset '$preset'"
        else
          has "$preset" "${configure_presets[@]}" || fail "no configure preset '$preset'"
        fi
        i=$((i + 1))
        ;;
      --target)
        while [ $((i + 1)) -lt ${#words[@]} ] && [[ ${words[i + 1]} != -* ]]; do
          i=$((i + 1))
          has "${words[i]}" "${targets[@]}" || fail "no target '${words[i]}'"
        done
        ;;
      --list-presets | --prefix | -G | -D* | -j* | --parallel) ;;
    esac
    i=$((i + 1))
  done
}

# Runs a command that only reads, with the built program, from the source tree.
run_harmless() {
  local program=$1 expected=$2
  shift 2
  case "$program ${1:-}" in
    "korvan-artfile rows" | "korvan-pack check" | "korvan-pack stats" | "korvan-assets list" | *" --help" | *" --version") ;;
    *) return 0 ;;
  esac
  local out
  out=$("${built[$program]}" "$@" 2>&1) || fail "'$program $*' exits with $?: $out"
  [ -z "$expected" ] || [ "$out" = "$expected" ] || fail "'$program $*' prints '$out', not '$expected'"
}

check_command() {
  local expected=$1 text=$2
  local words
  # Words as the shell splits them, quotes honoured, nothing expanded or run.
  mapfile -t words < <(sed -E 's/\$\([^)]*\)/SUBSTITUTION/g' <<<"$text" | xargs printf '%s\n' 2>/dev/null)
  while [ ${#words[@]} -gt 0 ] && [[ ${words[0]} =~ ^[A-Za-z_][A-Za-z0-9_]*= || ${words[0]} == sudo ]]; do
    words=("${words[@]:1}")
  done
  [ ${#words[@]} -gt 0 ] || return 0
  local program=${words[0]}
  case $program in
    ./scripts/* | scripts/*)
      [ -x "${program#./}" ] || fail "no script $program"
      [ "${program##*/}" = run.sh ] && check_options korvan "${words[@]:1}"
      ;;
    cmake) check_cmake "${words[@]}" ;;
    ctest)
      local i
      for ((i = 1; i < ${#words[@]}; i++)); do
        [ "${words[i]}" = --preset ] && { has "${words[i + 1]:-}" "${test_presets[@]}" || fail "no test preset '${words[i + 1]:-}'"; }
      done
      ;;
    ninja)
      [ "${words[1]:-}" = -C ] && check_folder "${words[2]:-}"
      ;;
    korvan | korvan-pack | korvan-assets | korvan-artfile)
      check_options "$program" "${words[@]:1}"
      run_harmless "$program" "$expected" "${words[@]:1}"
      ;;
    build/*/*)
      local name=${program##*/} folder=${program#build/*/}
      folder=${folder%/*}
      check_folder "$program"
      grep -qE "add_executable\( *$name( |\))" "$folder/CMakeLists.txt" 2>/dev/null ||
        fail "$program: $folder/CMakeLists.txt builds no program $name"
      if [ -n "${built[$name]:-}" ]; then
        check_options "$name" "${words[@]:1}"
        run_harmless "$name" "$expected" "${words[@]:1}"
      fi
      ;;
    *)
      [[ $system_programs == *" $program "* ]] || fail "unknown program $program"
      ;;
  esac
  check_paths "${words[@]:1}"
}

commands=0
while IFS=$'\t' read -r file line kind text; do
  where="$file:$line"
  case $kind in
    indented) fail "an indented code block: fence it as \`\`\`sh (commands) or \`\`\`text" ;;
    untagged) fail "a code block without a language: \`\`\`sh for commands, \`\`\`text otherwise" ;;
    sh)
      expected=$(sed -n 's/.*# prints \(.*\)$/\1/p' <<<"$text")
      text=$(sed 's/[[:space:]]#.*$//' <<<"$text")
      while IFS= read -r part; do
        [ -n "${part// /}" ] || continue
        check_command "$expected" "$part"
        commands=$((commands + 1))
      done < <(sed 's/&&/\n/g; s/;/\n/g' <<<"$text")
      ;;
    text)
      read -r program rest <<<"$text" || true
      if [ -n "${built[$program]:-}" ]; then
        mapfile -t options < <(grep -oE -- '--[a-z][a-z-]*' <<<"$rest" || true)
        check_options "$program" "${options[@]}"
      fi
      ;;
  esac
done < <(git ls-files README.md 'docs/*.md' | xargs awk '
  FNR == 1 { fence = ""; blank = 1 }
  /^```/ {
    if (fence == "") {
      fence = substr($0, 4)
      if (fence == "") { print FILENAME "\t" FNR "\tuntagged\t"; fence = "untagged" }
      start = FNR; joined = ""
    } else fence = ""
    next
  }
  fence == "sh" {
    if (joined == "") at = FNR
    line = $0
    if (line ~ /\\$/) { joined = joined substr(line, 1, length(line) - 1) " "; next }
    print FILENAME "\t" at "\tsh\t" joined line; joined = ""; next
  }
  fence != "" { print FILENAME "\t" FNR "\ttext\t" $0; next }
  /^    / && blank { print FILENAME "\t" FNR "\tindented\t" }
  { blank = ($0 ~ /^[[:space:]]*$/) }
')

[ "$commands" -gt 20 ] || { echo "FAILED: only $commands commands found"; exit 1; }
[ "$failures" -eq 0 ] || exit 1
echo "docs: $commands commands checked"
