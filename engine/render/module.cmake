# Rendering: SDL2 window with an OpenGL ES 3.0 context (GLSL ES 3.00 shaders), headless without.
pawtrail_library(engine_render render/*.cpp)
target_link_libraries(engine_render PUBLIC engine_core GLESv2)
target_include_directories(engine_render SYSTEM PUBLIC /usr/include/stb)
