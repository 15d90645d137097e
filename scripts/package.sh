#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the Debian package from the Release build (build/release, the folder of run.sh) and
# checks it: no maintainer scripts, Depends that this system can satisfy, no error or warning
# from lintian (and no informational tag that docs/packaging.md does not justify), no folder
# of this machine in any file, the korvan it holds running the magazine headless from another
# directory, unpacked into a temporary folder; and a second build of the same sources in
# another folder giving the same package byte for byte.
# SOURCE_DATE_EPOCH, the time every file in the package carries, is the last commit's unless
# set. The maintainer comes from DEBFULLNAME and DEBEMAIL (docs/packaging.md).
# Prints the package's path, size, Depends and SHA-256 sum.
# Install it with: apt install ./build/release/korvan_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
scripts/deps.sh dpkg-dev file lintian

if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null) ||
    SOURCE_DATE_EPOCH=$(date -d "$(sed -n 's/^set(KORVAN_RELEASE_DATE \([0-9-]*\)).*/\1/p' CMakeLists.txt)" +%s)
fi
export SOURCE_DATE_EPOCH

# build_package FOLDER: the package of the sources in FOLDER, in FOLDER/build/release.
build_package() {
  (
    cd "$1"
    cmake --preset release >/dev/null
    cmake --build --preset release
    rm -f build/release/korvan_*.deb
    (cd build/release && cpack -G DEB >cpack.log 2>&1) || { cat build/release/cpack.log; exit 1; }
    [ -f build/release/korvan_*.deb ] || { echo "FAILED: cpack made no package in $1"; exit 1; }
  )
}

build_package "$root"
deb=$(echo build/release/korvan_*.deb)

control=$(dpkg-deb --ctrl-tarfile "$deb" | tar -t | sed 's|^\./||' | grep -v '^$' | sort | tr '\n' ' ')
[ "$control" = "control md5sums " ] || { echo "FAILED: control files besides control and md5sums: $control"; exit 1; }
depends=$(dpkg-deb -f "$deb" Depends)
for library in libsdl2 libpng; do
  [[ $depends == *"$library"* ]] || { echo "FAILED: Depends lacks $library: $depends"; exit 1; }
done
apt-get install --simulate -qq "./$deb" >build/release/apt-simulate.log 2>&1 ||
  { cat build/release/apt-simulate.log; echo "FAILED: the package does not install here"; exit 1; }

# lintian: errors and warnings fail; informational tags only those docs/packaging.md justifies.
lintian --info --display-info --tag-display-limit 0 "$deb" >build/release/lintian.log 2>&1 || true
grep -E '^[EW]: ' build/release/lintian.log &&
  { echo "FAILED: lintian reports errors or warnings (build/release/lintian.log)"; exit 1; }
# A tag is justified by its name in backquotes, or by its name and words as lintian prints
# them before the file it names.
while read -r tag words; do
  grep -qF -- "\`$tag\`" docs/packaging.md || grep -qF -- "\`$tag $words\`" docs/packaging.md ||
    { echo "FAILED: lintian's informational tag $tag $words is not justified in docs/packaging.md"; exit 1; }
done < <(sed -n 's/^I: korvan: \([^[]*[^[ ]\).*/\1/p' build/release/lintian.log | sort -u)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
dpkg-deb -x "$deb" "$work/root"
where=$(grep -rlF "$root" "$work/root" || true)
[ -z "$where" ] || { echo "FAILED: the build folder $root is named in: $where"; exit 1; }

mkdir "$work/elsewhere"
printf 'key Enter\nwait 2000\nkey Space\nwait 3000\nkey Space\nidle\nkey Esc\nidle\nkey Space\nwait 3000\n' \
  >"$work/walk.txt"
out=$(cd "$work/elsewhere" && "$work/root/usr/bin/korvan" --headless --script "$work/walk.txt") ||
  { echo "FAILED: the unpacked korvan exits with $?: $out"; exit 1; }
[[ $out == *"Thanks for checkin' out KoRVaN Issue ][!"* ]] ||
  { echo "FAILED: the unpacked korvan printed: $out"; exit 1; }

# The same sources built again in another folder: the same package, byte for byte.
mkdir "$work/again"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git ls-files -z --cached --others --exclude-standard |
    tar --null -T - --ignore-failed-read -cf - 2>/dev/null | tar -xf - -C "$work/again"
else
  tar --exclude='./build*' -cf - . | tar -xf - -C "$work/again"
fi
build_package "$work/again" >"$work/again.log" 2>&1 || { cat "$work/again.log"; exit 1; }
again=$(echo "$work"/again/build/release/korvan_*.deb)
if ! cmp -s "$deb" "$again"; then
  echo "FAILED: a second build in another folder gives another package:"
  diff <(dpkg-deb -c "$deb") <(dpkg-deb -c "$again") | head -20 || true
  diff <(dpkg-deb -I "$deb") <(dpkg-deb -I "$again") | head -20 || true
  cp "$again" build/release/korvan-second-build.deb
  echo "(kept as build/release/korvan-second-build.deb)"
  exit 1
fi

echo "ok: $deb, $(($(stat -c %s "$deb") / 1024)) KiB, installs $(dpkg-deb -f "$deb" Installed-Size) KiB"
echo "    Depends: $depends"
echo "    SHA-256: $(sha256sum "$deb" | cut -d' ' -f1), the same when built again in another folder"
echo "    lintian: $(grep -c '^I: ' build/release/lintian.log || true) informational tags, no errors or warnings"
