#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing (dpkg-dev and file
# are for packaging: CPack finds the package's library dependencies with them). Given packages,
# it installs those instead; arguments that start with - go to apt-get install:
#   tools/deps.sh --no-install-recommends chromium
set -euo pipefail
apt_options=() wanted=()
for a; do
  case $a in -*) apt_options+=("$a") ;; *) wanted+=("$a") ;; esac
done
packages=(cmake ninja-build g++ pkg-config nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev
          libbullet-dev libmimalloc-dev libsdl2-dev libstb-dev libgles-dev libegl-dev libgl-dev libgl1-mesa-dri
          xvfb xauth fonts-dejavu-core dpkg-dev file
          clang libclang-rt-14-dev)  # the clang build of the fuzz targets (tools/fuzz.sh)
if [ ${#wanted[@]} -gt 0 ]; then packages=("${wanted[@]}"); fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  echo "Installing: ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${apt_options[@]}" "${missing[@]}"
fi
