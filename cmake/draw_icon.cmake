# Runs pawtrail-icon (TOOL) for CONTENT into OUTPUT. When the machine offers no GL to draw with
# (the tool's status 3) the build warns and goes on without the icon (see cmake/install.cmake);
# any other failure, bad content say, fails the build. SIZES: "256,128,...".
string(REPLACE "," ";" SIZES "${SIZES}")
execute_process(COMMAND ${TOOL} --content ${CONTENT} ${OUTPUT} ${SIZES}
                RESULT_VARIABLE result ERROR_VARIABLE errors OUTPUT_QUIET)
if(NOT result EQUAL 0)
  foreach(size ${SIZES})
    file(REMOVE ${OUTPUT}/${size}x${size}/apps/pawtrail.png)
  endforeach()
  string(STRIP "${errors}" errors)
  if(NOT result EQUAL 3)
    message(FATAL_ERROR "The desktop icon could not be drawn:\n${errors}")
  endif()
  message(WARNING "The desktop icon could not be drawn, so installs will have none and packaging "
                  "will stop. Drawing needs OpenGL ES through EGL (Debian: libegl-mesa0 and "
                  "libgl1-mesa-dri):\n${errors}")
endif()
