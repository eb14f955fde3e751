# Rendering: SDL2 window with an OpenGL ES 3.0 context (GLSL ES 3.00 shaders), headless without.
# The desktop build opens OpenGL ES when GL is first called (render/gl_on_demand.cpp), so that a
# headless run never loads it; the browser build links its own.
pawtrail_library(engine_render render/*.cpp)
if(EMSCRIPTEN)
  target_link_libraries(engine_render PUBLIC engine_core GLESv2)
else()
  target_link_libraries(engine_render PUBLIC engine_core ${CMAKE_DL_LIBS})
endif()
target_include_directories(engine_render SYSTEM PUBLIC /usr/include/stb)
