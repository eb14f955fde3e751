# Sourced by the scripts that build a library from Debian's own source package (tools/web.sh,
# tools/bullet.sh): apt pointed at a throw-away copy of the machine's Debian sources as source
# entries, so nothing in /etc/apt changes.

apt_src_dir=""
apt_src() {
  if [ -z "$apt_src_dir" ]; then
    apt_src_dir=$(mktemp -d)
    trap 'rm -rf "$apt_src_dir"' EXIT
    mkdir -p "$apt_src_dir/parts" "$apt_src_dir/lists/partial" "$apt_src_dir/cache/archives/partial"
    for f in /etc/apt/sources.list.d/*.sources; do
      [ -f "$f" ] && grep -qi debian "$f" && sed 's/^Types:.*/Types: deb-src/' "$f" >"$apt_src_dir/parts/$(basename "$f")"
    done
    if [ -f /etc/apt/sources.list ]; then
      sed -n 's/^deb \(.*debian.*\)/deb-src \1/p' /etc/apt/sources.list >"$apt_src_dir/parts/sources.list"
    fi
    apt_opts=(-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$apt_src_dir/parts"
              -o Dir::State::Lists="$apt_src_dir/lists" -o Dir::Cache="$apt_src_dir/cache"
              -o Debug::NoLocking=1)
    # Root's downloads into a private temporary folder cannot be handed to apt's own user.
    [ "$(id -u)" -eq 0 ] && apt_opts+=(-o APT::Sandbox::User=root)
    apt-get "${apt_opts[@]}" update -qq
  fi
  apt-get "${apt_opts[@]}" "$@"
}

# The version Debian's binary package $1 has, so a library built from source matches it.
installed_or_candidate() {
  apt-cache policy "$1" | awk '/Candidate:/ {print $2; exit}'
}

# Unpacks Debian's source of package $1 at version $3 into a fresh folder $2.src and prints the
# source tree's path.
fetch_source() {
  local pkg=$1 dest=$2
  rm -rf "$dest.src"; mkdir -p "$dest.src"
  (cd "$dest.src" && apt_src source -qq "$pkg=$3" >/dev/null)
  local dir
  dir=$(find "$dest.src" -mindepth 1 -maxdepth 1 -type d | head -n1)
  echo "$dir"
}

# Bullet's CMake options for the three libraries the physics module links, static and in single
# precision as Debian's, without its demos, extras and tests.
bullet_cmake_options=(
  -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF
  -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_BULLET3=OFF -DBUILD_SHARED_LIBS=OFF
  -DUSE_GLUT=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF -DINSTALL_LIBS=OFF -DUSE_DOUBLE_PRECISION=OFF)
bullet_targets="BulletDynamics BulletCollision LinearMath"

# Bullet's own install wants every library it can build; the three the physics module links and
# the headers are copied from source folder $1 and build folder $2 into $3.
install_bullet() {
  local src=$1 build=$2 dest=$3
  mkdir -p "$dest/lib" "$dest/include"
  find "$build" -name 'libBulletDynamics.a' -o -name 'libBulletCollision.a' -o -name 'libLinearMath.a' |
    xargs -I{} cp {} "$dest/lib/"
  (cd "$src/src" && find . -name '*.h' -exec cp --parents {} "$dest/include" \;)
}
