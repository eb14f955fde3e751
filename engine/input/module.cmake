# Input: keyboard, mouse, touches and game pads from SDL2 or from a script; virtual joystick;
# haptics. The joystick draws through the renderer's screen passes.
pawtrail_library(engine_input input/*.cpp)
target_link_libraries(engine_input PUBLIC engine_core engine_render)
