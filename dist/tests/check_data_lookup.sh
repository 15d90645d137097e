#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The installed korvan finds its data without --data: from any other directory, after its
# prefix was moved, and through a symbolic link; the current directory comes first when it
# holds data files (the host naming those missing beside them); with none anywhere, the
# magazine's damaged-data message and one line on standard error naming the folders looked in
# and --data.
# Usage: check_data_lookup.sh BUILD_DIR WORK_DIR BINDIR DATADIR
set -euo pipefail
build=$1 work=$2 bindir=$3 datadir=$4
closing="Thanks for checkin' out KoRVaN Issue ][!"
damaged="Ya gotta little problem here"
failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

rm -rf "$work"
mkdir -p "$work/elsewhere" "$work/own" "$work/bare/$bindir" "$work/links" "$work/nothing"
cmake --install "$build" --prefix "$work/first" >"$work/install.log"
# The whole magazine, from the font selector to the closing line.
script=$work/walk.txt
printf 'key Enter\nwait 2000\nkey Space\nwait 3000\nkey Space\nidle\nkey Esc\nidle\nkey Space\nwait 3000\n' \
  >"$script"

# run NAME DIRECTORY KORVAN [OPTIONS]: runs the walk there; sets status, out and err.
run() {
  local name=$1 directory=$2
  shift 2
  status=0
  (cd "$directory" && "$@" --headless --script "$script" >"$work/$name.out" 2>"$work/$name.err") ||
    status=$?
  out=$(cat "$work/$name.out")
  err=$(cat "$work/$name.err")
}
expect_magazine() {
  [ "$status" -eq 0 ] && [[ $out == *"$closing"* ]] && [ -z "$err" ] ||
    fail "$1: exit $status, standard output: $out, standard error: $err"
}

run installed "$work/elsewhere" "$work/first/$bindir/korvan"
expect_magazine "installed korvan from another directory"

mv "$work/first" "$work/moved"
run moved "$work/elsewhere" "$work/moved/$bindir/korvan"
expect_magazine "korvan of a moved prefix"

ln -s "$work/moved/$bindir/korvan" "$work/links/korvan"
run linked "$work/elsewhere" "$work/links/korvan"
expect_magazine "korvan through a symbolic link"

# A data file in the current directory wins over the installed ones: this one is damaged,
# and the host names the four that are missing beside it.
printf 'not an article pack\r\n' >"$work/own/kor_edit.pak"
run own "$work/own" "$work/moved/$bindir/korvan"
[ "$status" -eq 1 ] && [[ $out == *"$damaged"* ]] &&
  [ "$err" = "korvan: cannot open KOR_ARTI.PAK, KOR_REVI.PAK, KOR_INTE.PAK and KOR_ANSI.DAT in the data folder $work/own (missing, or not readable)" ] ||
  fail "a data file in the current directory: exit $status, standard output: $out, standard error: $err"

# No data anywhere: the magazine's message, and the host's line naming both folders.
cp "$work/moved/$bindir/korvan" "$work/bare/$bindir/korvan"
run bare "$work/elsewhere" "$work/bare/$bindir/korvan"
lines=$(wc -l <"$work/bare.err")
[ "$status" -eq 1 ] && [[ $out == *"$damaged"* ]] && [ "$lines" -eq 1 ] &&
  [[ $err == "korvan: "*"$work/elsewhere"*"$work/bare/$datadir/korvan"*"--data"* ]] ||
  fail "no data files: exit $status, standard output: $out, standard error ($lines lines): $err"

# The viewer reads no data files: without any, it runs and says nothing of them.
printf 'idle\nkey Esc\nidle\n' >"$work/view.txt"
printf 'hello\r\n' >"$work/elsewhere/piece.ans"
status=0
(cd "$work/elsewhere" && "$work/bare/$bindir/korvan" --headless --script "$work/view.txt" \
  --view piece.ans >"$work/view.out" 2>"$work/view.err") || status=$?
[ "$status" -eq 0 ] && [ ! -s "$work/view.err" ] ||
  fail "--view without data files: exit $status, standard error: $(cat "$work/view.err")"

# --data naming a folder without data: looked only there.
run given "$work/elsewhere" "$work/moved/$bindir/korvan" --data "$work/nothing"
[ "$status" -eq 1 ] && [[ $out == *"$damaged"* ]] && [[ $err == "korvan: "*"$work/nothing;"*"--data"* ]] ||
  fail "--data without data files: exit $status, standard output: $out, standard error: $err"

[ "$failures" -eq 0 ] || exit 1
echo "data lookup: all checks passed"
