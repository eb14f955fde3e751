#!/usr/bin/env bash
# Builds the browser version into build-web/: our page (web/), the module (pawtrail.js + .wasm)
# and the content (pawtrail.data). `--serve [PORT]` then serves it on localhost, `--test` runs the
# browser tests (tests/web) in Debian's chromium.
#
# The native libraries the game links (SDL2, Bullet) are compiled for the browser from Debian's
# own source packages, only the parts the game uses, and kept outside the clone in
# ${XDG_CACHE_HOME:-~/.cache}/pawtrail-web/<package>-<version>-emcc<version>-<recipe>, so later
# builds reuse them.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
source tools/debian_source.sh
mode=build; port=8080
case "${1:-}" in
  "") ;;
  --serve) mode=serve; port=${2:-8080} ;;
  --test) mode=test ;;
  *) echo "usage: tools/web.sh [--serve [PORT] | --test]" >&2; exit 2 ;;
esac

packages=(emscripten dpkg-dev nlohmann-json3-dev libstb-dev brotli)
if [ "$mode" = test ]; then
  packages+=(chromium)
  # A machine with Node.js from elsewhere already has npm with it; Debian's npm would clash.
  command -v npm >/dev/null || packages+=(npm)
fi
tools/deps.sh --no-install-recommends "${packages[@]}"
# Debian's Emscripten runs its JavaScript steps with the system node, which finds the packages
# they need here.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
jobs=${PAWTRAIL_WEB_JOBS:-$(nproc)}
emcc_version=$(emcc -dumpversion)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/pawtrail-web
mkdir -p "$cache"

# Builds library $1 for the browser from Debian's source package $2, at the version its binary
# package $3 has, once: configured with the CMake options that follow `--`, built (only targets
# $5, when given) and laid out by the function $4 (given the source, build and prefix folders) into
# $cache/$1-<version>-emcc<version>-<recipe>, whose path it leaves in `prefix`. The recipe ($6) is
# bumped whenever the options change, so the cache is not reused.
build_library() {
  local name=$1 source=$2 binary=$3 lay_out=$4 targets=$5 recipe=$6
  shift 6; [ "${1:-}" = -- ] && shift
  local version; version=$(installed_or_candidate "$binary")
  prefix=$cache/$name-$version-emcc$emcc_version-$recipe
  [ -f "$prefix/.done" ] && return
  echo "Building $name $version for the browser (once; cached in $prefix)"
  local src; src=$(fetch_source "$source" "$prefix" "$version")
  emcmake cmake -S "$src" -B "$prefix.build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    "$@" >/dev/null
  local build_targets=()
  [ -n "$targets" ] && build_targets=(--target $targets)
  cmake --build "$prefix.build" -j "$jobs" "${build_targets[@]}" >/dev/null
  "$lay_out" "$src" "$prefix.build" "$prefix"
  rm -rf "$prefix.build" "$prefix.src"
  touch "$prefix/.done"
}

install_with_cmake() { cmake --install "$2" >/dev/null; }

# Video, events, the GL context, audio, timers, touch and the game controller are what the game
# uses; the rest (2D renderer, haptic devices, sensors, ...) stays out.
build_library sdl2 libsdl2 libsdl2-dev install_with_cmake "" r2 -- \
  -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
  -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF -DSDL_SENSOR=OFF -DSDL_LOCALE=OFF -DSDL_FILESYSTEM=OFF \
  -DSDL_HIDAPI=OFF -DSDL_POWER=OFF -DSDL_RENDER=OFF -DSDL_HAPTIC=OFF -DSDL_MISC=OFF \
  -DSDL_CPUINFO=ON -DSDL_ATOMIC=ON
sdl_prefix=$prefix
# Only the three libraries the physics module links, in single precision as Debian's.
build_library bullet bullet libbullet-dev install_bullet "$bullet_targets" r1 -- "${bullet_cmake_options[@]}"
bullet_prefix=$prefix
# The JSON library and stb are header-only: Debian's headers, in a folder of their own.
headers=$cache/headers
mkdir -p "$headers"
ln -sfn /usr/include/nlohmann "$headers/nlohmann"
ln -sfn /usr/include/stb "$headers/stb"

out=$root/build-web
emcmake cmake -S . -B "$out/cmake" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DPAWTRAIL_WEB_SDL2="$sdl_prefix" -DPAWTRAIL_WEB_BULLET="$bullet_prefix" -DPAWTRAIL_WEB_HEADERS="$headers" >/dev/null
cmake --build "$out/cmake" -j "$jobs" --target pawtrail
for f in pawtrail.js pawtrail.wasm pawtrail.data; do cp "$out/cmake/app/$f" "$out/$f"; done
cp web/index.html "$out/index.html"
wasm_size=$(stat -c %s "$out/pawtrail.wasm"); data_size=$(stat -c %s "$out/pawtrail.data")
sed "s|/\* @PAWTRAIL_SIZES@ \*/|sizes = { 'pawtrail.wasm': $wasm_size, 'pawtrail.data': $data_size };|" web/page.js >"$out/page.js"
# What a server that compresses sends: the module and the content, gzip -9 and brotli.
gz=0; br=0
for f in pawtrail.js pawtrail.wasm pawtrail.data index.html page.js; do
  gz=$((gz + $(gzip -9 -c "$out/$f" | wc -c)))
  br=$((br + $(brotli -c -q 11 "$out/$f" | wc -c)))
done
echo "build-web/: page, module and content $(du -cb "$out"/pawtrail.* "$out"/index.html "$out"/page.js | tail -1 | cut -f1) bytes; gzip -9 $gz, brotli $br"

case $mode in
  serve)
    exec node tests/web/serve.mjs "$out" "$port" ;;
  test)
    # playwright-core as the lock file pins it; it brings no browser (Debian's chromium is used).
    if ! cmp -s tests/web/package-lock.json tests/web/node_modules/.pawtrail-lock.json; then
      (cd tests/web && npm ci --no-audit --no-fund --loglevel=error && cp package-lock.json node_modules/.pawtrail-lock.json)
    fi
    exec node tests/web/run.mjs "$out" ;;
esac
