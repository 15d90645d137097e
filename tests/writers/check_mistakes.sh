#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The mistakes writers and artists make in the sources, each made in a small pack or art
# source, and the first thing the tools then say: the file, the line at fault (and the
# column, for one place in the line) and what is wrong, or that the source is taken.
# korvan-artfile's build and export read art sources alike: both must give the same answer,
# and what both take, built, must be what the unchanged source builds.
# Usage: check_mistakes.sh WORK_DIR KORVAN KORVAN_PACK KORVAN_ARTFILE DATA_DIR
set -euo pipefail
work=$1 korvan=$2 pack=$3 artfile=$4 data=$5
rm -rf "$work"
mkdir -p "$work"
cd "$work"
failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

# expect NAME STATUS EXPECTED COMMAND...: COMMAND exits with STATUS and its first line of
# output (standard output and error together) starts with EXPECTED.
expect() {
  local name=$1 status=$2 expected=$3 got=0
  shift 3
  "$@" >"$name.out" 2>&1 || got=$?
  local first
  first=$(head -n 1 "$name.out")
  [ "$got" = "$status" ] && [[ $first == "$expected"* ]] ||
    fail "$name: exit $got (expected $status), first line: $first
    expected it to start with: $expected"
}

# A pack of two articles, CR LF line ends, as the docs describe one:
#  1 One / 2 Nightjar / 3 May 2, 1993 / 4-5 body / 6 terminator / 7 Two / ... / 11 terminator
printf '%s\r\n' One Nightjar 'May 2, 1993' 'The first body line.' 'The second one.' xxkorvanxx \
  Two Quillion 'May 1, 1993' 'A body line.' xxkorvanxx >base.pak
# pack_case NAME SED-SCRIPT STATUS EXPECTED: the pack edited by SED-SCRIPT, checked.
pack_case() {
  local name=$1 edit=$2 status=$3 expected=$4
  sed "$edit" base.pak >"$name.pak"
  expect "$name" "$status" "${expected//FILE/$name.pak}" "$pack" check "$name.pak"
}
expect pack_as_written 0 "base.pak: 2 articles, 0 errors, 0 warnings" "$pack" check base.pak
pack_case blank_after_terminator '6s/xxkorvanxx/xxkorvanxx /' 1 \
  'FILE:6:11: error: "xxkorvanxx " with a blank after it is a body line, not the terminator line'
pack_case blank_before_terminator '6s/xxkorvanxx/ xxkorvanxx/' 1 \
  'FILE:6:1: error: " xxkorvanxx" with a blank before it is a body line'
pack_case capital_terminator '6s/xxkorvanxx/XXKORVANXX/' 1 \
  'FILE:6:1: error: "XXKORVANXX" in upper case is a body line, not the terminator line (exactly xxkorvanxx, lower case, nothing around it): article 1 does not end here'
pack_case curly_quotes '4s/first/“first”/' 1 \
  "FILE:4:5: error: '“' (U+201C) is UTF-8: the reader reads code page 437 and shows its 3 bytes as 'ΓÇ£'; write '\"' instead; and 1 more UTF-8 character in this line"
pack_case apostrophe "10s/A body/A writer’s body/" 1 \
  "FILE:10:9: error: '’' (U+2019) is UTF-8: the reader reads code page 437 and shows its 3 bytes as 'ΓÇÖ'; write \"'\" instead"
pack_case accented_letter '10s/body/café/' 1 \
  "FILE:10:6: error: 'é' (U+00E9) is UTF-8: the reader reads code page 437 and shows its 2 bytes as '├⌐'; write the code page 437 byte 130 (0x82) instead"
pack_case no_such_character '5s/one/one ✓/' 1 \
  "FILE:5:16: error: '✓' (U+2713) is UTF-8: the reader reads code page 437 and shows its 3 bytes as 'Γ£ô'; code page 437 has no such character"
pack_case unix_line_ends 's/\r$//' 1 \
  'FILE:1:4: warning: byte 10 without a 13 before it; it does not end a line here (only 13 or 13 10 do) and shows as a glyph: Unix line ends (LF) must be CR LF'
pack_case long_line "5s/one\\./one, $(printf '%063d' 0)./" 0 \
  'FILE:5:77: warning: line is 80 characters wide; the reader shows the first 76'
pack_case long_title '7s/Two/Two Hundred And Twelve Cells/' 0 \
  'FILE:7:21: warning: title is 28 characters; the section menu shows the first 20'
pack_case tab '4s/ body/\tbody/' 0 \
  'FILE:4:10: warning: byte 9 (tab) shows as the glyph of its code, not as a control'
expect missing_pack 2 "nowhere.pak: cannot open: no such file (DOS error 2)" "$pack" check nowhere.pak

# An art source of 25 rows, as the docs describe one: 1 comment, 2 header, 3 chars:,
# 4-28 its rows, 29 fg:, 30-54, 55 bg:, 56-80.
{
  echo '# title: Fixture'
  echo 'kvs 80x25'
  echo 'chars:'
  for _ in $(seq 25); do printf '%s|\n' "$(printf '░%.0s' $(seq 80))"; done
  echo 'fg:'
  for _ in $(seq 25); do printf '%s|\n' "$(printf 'B%.0s' $(seq 80))"; done
  echo 'bg:'
  for _ in $(seq 25); do printf '%s|\n' "$(printf '1%.0s' $(seq 80))"; done
} >base.kvs
"$artfile" build base.dat base.kvs base.kvs base.kvs base.kvs >/dev/null ||
  fail "the unchanged art source does not build"
# kvs_case [--build-only] NAME SED-SCRIPT STATUS EXPECTED: the source edited by SED-SCRIPT,
# built into the art file and exported; both say the same, and what both take builds as
# the source did. Export takes the codes only the art file refuses (--build-only).
kvs_case() {
  local export=yes
  [ "$1" = --build-only ] && { export=no; shift; }
  local name=$1 edit=$2 status=$3 expected=$4 file=$1.kvs
  sed "$edit" base.kvs >"$file"
  expected=${expected//FILE/$file}
  local built=$expected
  [ "$status" = 0 ] && built="wrote $name.dat"
  expect "$name.build" "$status" "$built" "$artfile" build "$name.dat" "$file" "$file" "$file" "$file"
  [ $export = no ] || expect "$name.export" "$status" "$expected" "$artfile" export "$file" "$name.xb"
  if [ "$status" = 0 ] && ! cmp -s base.dat "$name.dat"; then
    fail "$name: the art file differs from the unchanged source's"
  fi
}
kvs_case lower_case_digits '30s/^BBBB/bbbb/' 0 ''
kvs_case crlf_line_ends 's/$/\r/' 0 ''
kvs_case bad_colour_digit '31s/^BBBBBB./BBBBBBG/' 1 \
  "FILE:31:7: foreground must be a colour digit 0-9 or A-F, not 'G'"
kvs_case curly_quote '6s/^\(░\{9\}\)░/\1“/' 1 \
  "FILE:6:10: '“' (U+201C) is not a code page 437 character; write '\"' instead"
kvs_case no_such_character '7s/^░/✓/' 1 "FILE:7:1: '✓' (U+2713) is not a code page 437 character"
kvs_case long_line '5s/|$/░|/' 1 "FILE:5: chars line has 81 cells before its closing '|', needs 80"
kvs_case --build-only reserved_code '8s/^░░/░╞/' 1 \
  "FILE:8:2: character code 198 is reserved for glyphs the program programs itself"
kvs_case short_layer '54d' 1 "FILE:54: the fg layer ends early, after 24 of 25 rows"
expect missing_source.build 1 "nowhere.kvs: cannot open" "$artfile" build out.dat nowhere.kvs nowhere.kvs nowhere.kvs nowhere.kvs
expect missing_source.export 1 "korvan-artfile: nowhere.kvs: cannot open" "$artfile" export nowhere.kvs out.xb

# The magazine's data folder: a file missing, or edited in a source tree without a rebuild.
printf 'wait 1000\n' >script.txt
mkdir -p missing tree/data
cp "$data"/* missing/
rm missing/KOR_REVI.PAK
expect missing_data_file 1 "" "$korvan" --headless --script script.txt --data missing
grep -qx "korvan: cannot open KOR_REVI.PAK in the data folder $work/missing (missing, or not readable)" \
  missing_data_file.out || fail "missing_data_file: $(cat missing_data_file.out)"
cp "$data"/* tree/data/
echo '{}' >tree/CMakePresets.json
sed -i '1s/^/Edited: /' tree/data/KOR_EDIT.PAK
expect edited_data_file 1 "" "$korvan" --headless --script script.txt --data tree/data
grep -q "^korvan: KOR_EDIT.PAK has changed since this korvan was built; .* (cmake --build " \
  edited_data_file.out || fail "edited_data_file: $(cat edited_data_file.out)"

[ "$failures" -eq 0 ] || exit 1
echo "writers' mistakes: all answered at their line"
