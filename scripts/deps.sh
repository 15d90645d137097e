#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the front-ends need, if missing.
set -euo pipefail

packages=(
  g++ clang clang-format cmake ninja-build pkg-config git
  libgtest-dev libgmock-dev libbenchmark-dev libpng-dev libsdl2-dev nlohmann-json3-dev
  tmux xvfb xauth xdotool x11-apps libxtst-dev libxdamage-dev
)

# Needed by the tests only: a renderer of the art scene's formats that korvan's exports are
# checked against.
test_packages=(
  ansilove
)

missing=()
for p in "${packages[@]}" "${test_packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
