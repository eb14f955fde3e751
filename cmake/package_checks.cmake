# Run by CPack before it builds a package: a package without the desktop icon is not made.
file(GLOB_RECURSE icons "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/pawtrail.png")
list(FILTER icons INCLUDE REGEX "/icons/hicolor/[0-9]+x[0-9]+/apps/pawtrail\\.png$")
if(NOT icons)
  message(FATAL_ERROR "No desktop icon in the package: the build could not draw it (see its warning).")
endif()
