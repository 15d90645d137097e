#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the build into a fresh prefix and checks the layout: exactly the files an
# installation holds, no placeholder address in any of them, the copyright file with every
# licence text in full, each program's --version, the icons' sizes, the man pages, desktop
# entry and AppStream metainfo through their validators, and bash completion offering every
# option each program's --help lists.
# Usage: check_install.sh BUILD_DIR WORK_DIR SOURCE_DIR VERSION APP_ID "ICON_SIZES" \
#          BINDIR DATADIR MANDIR DOCDIR
# Exits 77 (skipped) when a validator is missing; scripts/test.sh installs them.
set -euo pipefail
build=$1 work=$2 source=$3 version=$4 id=$5 sizes=$6
bindir=$7 datadir=$8 mandir=$9 docdir=${10}
programs=(korvan korvan-pack korvan-assets korvan-artfile)

for tool in desktop-file-validate appstreamcli man; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is missing"; exit 77; }
done
failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

rm -rf "$work"
mkdir -p "$work"
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log"

# The files, exactly.
expected=()
for p in "${programs[@]}"; do
  expected+=("$bindir/$p" "$mandir/man1/$p.1.gz" "$datadir/bash-completion/completions/$p")
done
for f in KOR_EDIT.PAK KOR_ARTI.PAK KOR_REVI.PAK KOR_INTE.PAK KOR_ANSI.DAT; do
  expected+=("$datadir/korvan/$f")
done
expected+=("$datadir/applications/$id.desktop" "$datadir/metainfo/$id.metainfo.xml"
  "$datadir/icons/hicolor/scalable/apps/$id.svg")
for size in $sizes; do
  expected+=("$datadir/icons/hicolor/${size}x$size/apps/$id.png")
done
expected+=("$docdir/README.md" "$docdir/LICENSE-system-font.txt" "$docdir/copyright" "$docdir/changelog.gz")
while IFS= read -r doc; do
  expected+=("$docdir/$doc")
done < <(cd "$source" && ls docs/*.md docs/images/*.png)
diff <(printf '%s\n' "${expected[@]}" | sort) <(cd "$prefix" && find . -type f -printf '%P\n' | sort) \
  >"$work/layout.diff" || fail "installed files differ from the layout (< missing, > extra):
$(cat "$work/layout.diff")"

# No placeholder address anywhere (the project has none to give).
placeholders=$(grep -rlE 'https?://[^ ]*example\.(org|com|net)|@[^ >]*example\.(org|com|net)' "$prefix" || true)
[ -z "$placeholders" ] || fail "placeholder addresses in: $placeholders"

# The copyright file: Debian's machine-readable format, every licence of LICENSE, in full.
copyright=$prefix/$docdir/copyright
if [ -f "$copyright" ]; then
  head -n 1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "the copyright file does not start with the machine-readable format's Format line"
  for licence in MIT CC-BY-4.0 public-domain FSFAP; do
    grep -qx "License: $licence" "$copyright" || fail "the copyright file has no License: $licence paragraph"
  done
  for text in MIT.txt CC-BY-4.0.txt; do
    sed -n '3,$p' "$source/LICENSES/$text" | grep -v '^$' | sed 's/[[:space:]]*$//' >"$work/$text.lines"
    grep -vxFf <(sed -e 's/^ //' -e 's/[[:space:]]*$//' "$copyright") "$work/$text.lines" >"$work/$text.missing" &&
      fail "the copyright file lacks lines of LICENSES/$text: $(head -n 3 "$work/$text.missing")"
  done
fi

for p in "${programs[@]}"; do
  [ -x "$prefix/$bindir/$p" ] || continue
  got=$("$prefix/$bindir/$p" --version) || fail "$p --version exits with $?"
  [ "$got" = "$p $version" ] || fail "$p --version prints '$got', not '$p $version'"
done

# Icons: PNG, RGBA, as large as their folder says.
for size in $sizes; do
  png=$prefix/$datadir/icons/hicolor/${size}x$size/apps/$id.png
  [ -f "$png" ] || continue
  read -r -a header <<<"$(od -An -tu1 -j12 -N14 -w14 "$png")"
  width=$(((header[4] << 24) | (header[5] << 16) | (header[6] << 8) | header[7]))
  height=$(((header[8] << 24) | (header[9] << 16) | (header[10] << 8) | header[11]))
  chunk=$(head -c 16 "$png" | tail -c 4)
  [ "$chunk" = IHDR ] && [ "$width" = "$size" ] && [ "$height" = "$size" ] && [ "${header[13]}" = 6 ] ||
    fail "$png is ${width}x$height (colour type ${header[13]}), not a ${size}x$size RGBA PNG"
done
grep -q '<svg' "$prefix/$datadir/icons/hicolor/scalable/apps/$id.svg" || fail "the SVG icon is not SVG"

# Validators: any remark at all fails.
desktop=$prefix/$datadir/applications/$id.desktop
out=$(desktop-file-validate "$desktop" 2>&1) && [ -z "$out" ] || fail "desktop-file-validate: $out"
grep -qx "Exec=korvan --window" "$desktop" || fail "the desktop entry does not start the window"
grep -qx "Icon=$id" "$desktop" || fail "the desktop entry does not name the icon $id"
metainfo=$prefix/$datadir/metainfo/$id.metainfo.xml
out=$(appstreamcli validate --pedantic --no-net "$metainfo" 2>&1) && ! grep -q '^[EWIP]:' <<<"$out" ||
  fail "appstreamcli validate: $out"
grep -qx '  <project_license>MIT AND CC-BY-4.0 AND LicenseRef-public-domain</project_license>' "$metainfo" ||
  fail "the metainfo does not give the licences of LICENSE"
for p in "${programs[@]}"; do
  page=$prefix/$mandir/man1/$p.1.gz
  [ -f "$page" ] || continue
  out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >"$work/$p.txt") &&
    [ -z "$out" ] || fail "man --warnings $p.1: $out"
  for section in NAME SYNOPSIS DESCRIPTION OPTIONS 'EXIT STATUS' FILES EXAMPLES; do
    grep -qx "$section" "$work/$p.txt" || fail "$p.1 has no $section section"
  done
  # Every option of --help is described.
  for option in $("$prefix/$bindir/$p" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u); do
    grep -qE -- "^ +$option( |,|$)" "$work/$p.txt" || fail "$p.1 does not describe $option"
  done
done

# Completion: the options offered at the first word and after each command word cover
# every option of --help.
for p in "${programs[@]}"; do
  completion=$prefix/$datadir/bash-completion/completions/$p
  [ -f "$completion" ] && [ -x "$prefix/$bindir/$p" ] || continue
  offered=$(PATH="$prefix/$bindir:$PATH" bash -c '
    source "$1"
    function=$(complete -p "$2" | sed -n "s/.*-F \([^ ]*\).*/\1/p")
    offers() { COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); COMPREPLY=(); "$function"; printf "%s\n" "${COMPREPLY[@]}"; }
    offers "$2" ""
    offers "$2" --
    for command in $(offers "$2" "" | grep -v "^-"); do offers "$2" "$command" --; done
  ' - "$completion" "$p" | sort -u)
  for option in $("$prefix/$bindir/$p" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u); do
    grep -qx -- "$option" <<<"$offered" || fail "bash completion for $p does not offer $option"
  done
done

# korvan's completion: every file of --view, and the values of --option=VALUE.
completion=$prefix/$datadir/bash-completion/completions/korvan
mkdir -p "$work/art" && touch "$work/art/one.ans" "$work/art/two.xb"
offered=$(cd "$work/art" && bash -c '
  source "$1"
  offers() { COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); COMPREPLY=(); _korvan; printf "%s " "${COMPREPLY[@]}"; echo; }
  offers korvan --view ""
  offers korvan --view one.ans ""
  offers korvan --view one.ans two.xb t
  offers korvan --terminal-output = si
  offers korvan --scaling = ""
  offers korvan --view one.ans --fu
' - "$completion")
expected_offers=$'one.ans two.xb 
one.ans two.xb 
two.xb 
sixel 
sharp integer stretch 
--fullscreen '
[ "$offered" == "$expected_offers" ] || fail "korvan's completion offers: $offered"

[ "$failures" -eq 0 ] || exit 1
echo "install layout: ${#expected[@]} files, all checks passed"
