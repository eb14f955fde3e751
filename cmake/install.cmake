# Installing the game the usual way: `cmake --install build --prefix P` puts the program in P/bin,
# the content in P/share/pawtrail, the desktop entry in P/share/applications and the icon in
# P/share/icons/hicolor. The program looks for its content at the same place relative to itself
# first, so a moved prefix keeps working. tools/package.sh makes a Debian package of it (CPack).
include(GNUInstallDirs)

set(PAWTRAIL_INSTALL_CONTENT_DIR ${CMAKE_INSTALL_DATADIR}/pawtrail)
file(RELATIVE_PATH content_beside_executable ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/pawtrail)
target_compile_definitions(engine_core PRIVATE PAWTRAIL_CONTENT_BESIDE_EXECUTABLE="${content_beside_executable}")

install(TARGETS pawtrail RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/content/ DESTINATION ${PAWTRAIL_INSTALL_CONTENT_DIR})
install(FILES ${PROJECT_SOURCE_DIR}/app/pawtrail.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# The icon is drawn at build time by pawtrail-icon from the dog model. Without a GL driver that
# fails; the build then warns and goes on (the icon is not needed to build, test or play from
# the tree), the install goes without it, and packaging refuses (cmake/package_checks.cmake).
# Sanitizer builds skip it: packages come from ordinary builds, and the leak checker reports what
# Mesa's EGL driver keeps after it is unloaded.
if(PAWTRAIL_SANITIZE)
  set(icon_default OFF)
else()
  set(icon_default ON)
endif()
option(PAWTRAIL_ICON "Draw the desktop icon at build time" ${icon_default})
set(PAWTRAIL_ICON_SIZES 256 128 64 48)
set(icon_dir ${PROJECT_BINARY_DIR}/icons/hicolor)
if(PAWTRAIL_ICON)
  set(icon_files)
  foreach(size ${PAWTRAIL_ICON_SIZES})
    list(APPEND icon_files ${icon_dir}/${size}x${size}/apps/pawtrail.png)
  endforeach()
  file(GLOB_RECURSE icon_content CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/content/Resources/*.json)
  list(APPEND icon_content ${PROJECT_SOURCE_DIR}/content/scenes/Icon.json ${PROJECT_SOURCE_DIR}/content/Palette.json)
  string(REPLACE ";" "," icon_sizes "${PAWTRAIL_ICON_SIZES}")
  add_custom_command(OUTPUT ${icon_files}
    COMMAND ${CMAKE_COMMAND} -DTOOL=$<TARGET_FILE:pawtrail-icon> -DCONTENT=${PAWTRAIL_CONTENT_DIR}
            -DOUTPUT=${icon_dir} -DSIZES=${icon_sizes} -P ${PROJECT_SOURCE_DIR}/cmake/draw_icon.cmake
    DEPENDS pawtrail-icon ${icon_content} ${PROJECT_SOURCE_DIR}/cmake/draw_icon.cmake
    COMMENT "Drawing the desktop icon" VERBATIM)
  add_custom_target(pawtrail_icon ALL DEPENDS ${icon_files})
  install(DIRECTORY ${icon_dir}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor OPTIONAL)
  install(CODE "if(NOT EXISTS \"${icon_dir}/48x48/apps/pawtrail.png\")
    message(WARNING \"The desktop icon was not drawn at build time; installing without it.\")
  endif()")
endif()

set(CPACK_PACKAGE_NAME pawtrail)
set(CPACK_PACKAGE_VENDOR "Pawtrail")
set(CPACK_PACKAGE_CONTACT "Pawtrail developers <developers@pawtrail.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "casual game: walk a pack of dogs home through a little town")
# CPack puts the summary first and indents these lines itself.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Steer a walker over a course of parks and roads, pick up dogs that follow on
leashes, keep them away from traffic, collect cookies and bring enough dogs
home.")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The linked libraries (Bullet, the allocator) come from dpkg-shlibdeps. The game opens SDL2 and
# OpenGL ES at run time (engine/platform/sdl_on_demand.cpp, engine/render/gl_on_demand.cpp), SDL
# opens EGL, and Mesa's drivers do the drawing, so those four are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-2.0-0, libgles2, libegl1, libgl1-mesa-dri")
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/package_checks.cmake)
include(CPack)
