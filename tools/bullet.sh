#!/usr/bin/env bash
# Prints the folder (lib/, include/) of Bullet built from Debian's source package, at the version
# of the installed libbullet-dev, as static libraries with the game's own Release optimisation.
# The game links those instead of Debian's shared libraries: no symbol relocations at start and
# no calls through the PLT in every step, the same floats (Debian's build is also plain SSE2
# scalar code without fused multiply-adds). Built once and kept in
# ${XDG_CACHE_HOME:-~/.cache}/pawtrail-native/bullet-<version>-<compiler>-<version>-<recipe>
# (about a minute of processor time); builds running side by side wait for the first one.
# When the source cannot be had (no network, no source entries) it warns and prints nothing, and
# the build links Debian's shared libraries.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/debian_source.sh
compiler=${CXX:-c++}
version=$(dpkg-query -W -f='${Version}' libbullet-dev 2>/dev/null || installed_or_candidate libbullet-dev)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/pawtrail-native
# The recipe is bumped whenever the options below change, so that the cache is not reused.
prefix=$cache/bullet-$version-$(basename "$compiler")-$("$compiler" -dumpfullversion)-r1
mkdir -p "$cache"
exec 9>"$cache/.lock"
flock 9
if [ ! -f "$prefix/.done" ]; then
  echo "Building Bullet $version from Debian's source (once; cached in $prefix)" >&2
  log=$cache/bullet-build.log
  work=$prefix.work
  rm -rf "$work" "$prefix"
  if src=$(fetch_source bullet "$work" "$version" 2>>"$log") && [ -n "$src" ] &&
     CXX=$compiler cmake -S "$src" -B "$work.build" -G Ninja -DCMAKE_BUILD_TYPE=Release -Wno-dev \
       "${bullet_cmake_options[@]}" >>"$log" 2>&1 &&
     cmake --build "$work.build" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --target $bullet_targets >>"$log" 2>&1 &&
     install_bullet "$src" "$work.build" "$work.out"; then
    touch "$work.out/.done"
    mv "$work.out" "$prefix"
  else
    echo "warning: could not build Bullet from source (see $log); linking Debian's shared libraries" >&2
  fi
  rm -rf "$work.src" "$work.build" "$work.out"
fi
[ -f "$prefix/.done" ] && echo "$prefix"
exit 0
