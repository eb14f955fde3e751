#!/bin/sh
# Builds the Debian package of the build and checks its control data and its files.
#   package_names_dependencies.sh CPACK BUILD_DIR WORK_DIR static|shared
# The last argument says how the build links Bullet: a static Bullet is no dependency.
set -eu
cpack=$1 build=$2 work=$3 bullet=$4
rm -rf "$work"
"$cpack" --config "$build/CPackConfig.cmake" -B "$work" >"$work.log" 2>&1 || { cat "$work.log"; exit 1; }
deb=$(ls "$work"/pawtrail_*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
status=0
# The allocator is linked, and so are Debian's Bullet and the C++ runtime when Bullet is shared
# (with a static Bullet the runtime is linked in too); SDL2, GLES, EGL and the Mesa drivers are
# opened at run time.
needed="libsdl2-2.0-0 libgles2 libmimalloc libegl1 libgl1-mesa-dri"
if [ "$bullet" = shared ]; then
  needed="$needed libbullet libstdc++6"
else
  for library in libbullet libstdc++6; do
    if echo "$depends" | grep -q "$library"; then
      echo "the package depends on $library, though it is linked statically"; status=1
    fi
  done
fi
for library in $needed; do
  echo "$depends" | grep -q "$library" || { echo "the package does not depend on $library"; status=1; }
done
files=$(dpkg-deb -c "$deb")
for f in ./usr/bin/pawtrail ./usr/share/pawtrail/scenes/Startup.json ./usr/share/applications/pawtrail.desktop \
         ./usr/share/icons/hicolor/48x48/apps/pawtrail.png ./usr/share/icons/hicolor/256x256/apps/pawtrail.png; do
  echo "$files" | grep -q " $f\$" || { echo "the package lacks $f"; status=1; }
done
exit $status
