#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the Debian package from the Release build (build/release, the folder of run.sh) and
# checks it: no maintainer scripts, Depends that this system can satisfy, and the korvan it
# holds, unpacked into a temporary folder, runs the magazine headless from another directory.
# Prints the package's path, size and Depends. Install it with: apt install ./build/release/korvan_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh dpkg-dev file
cmake --preset release >/dev/null
cmake --build --preset release
rm -f build/release/korvan_*.deb
(cd build/release && cpack -G DEB >cpack.log 2>&1) || { cat build/release/cpack.log; exit 1; }
deb=$(echo build/release/korvan_*.deb)
[ -f "$deb" ] || { echo "FAILED: cpack made no package"; exit 1; }

control=$(dpkg-deb --ctrl-tarfile "$deb" | tar -t | sed 's|^\./||' | grep -v '^$' | sort | tr '\n' ' ')
[ "$control" = "control md5sums " ] || { echo "FAILED: control files besides control and md5sums: $control"; exit 1; }
depends=$(dpkg-deb -f "$deb" Depends)
for library in libsdl2 libpng; do
  [[ $depends == *"$library"* ]] || { echo "FAILED: Depends lacks $library: $depends"; exit 1; }
done
apt-get install --simulate -qq "./$deb" >build/release/apt-simulate.log 2>&1 ||
  { cat build/release/apt-simulate.log; echo "FAILED: the package does not install here"; exit 1; }

unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked/root"
mkdir "$unpacked/elsewhere"
printf 'key Enter\nwait 2000\nkey Space\nwait 3000\nkey Space\nidle\nkey Esc\nidle\nkey Space\nwait 3000\n' \
  >"$unpacked/walk.txt"
out=$(cd "$unpacked/elsewhere" && "$unpacked/root/usr/bin/korvan" --headless --script "$unpacked/walk.txt") ||
  { echo "FAILED: the unpacked korvan exits with $?: $out"; exit 1; }
[[ $out == *"Thanks for checkin' out KoRVaN Issue ][!"* ]] ||
  { echo "FAILED: the unpacked korvan printed: $out"; exit 1; }

echo "ok: $deb, $(($(stat -c %s "$deb") / 1024)) KiB, installs $(dpkg-deb -f "$deb" Installed-Size) KiB"
echo "    Depends: $depends"
