# Sound: recipes rendered into buffers at start-up, the mixer, the SDL2 output device (with a
# lock-free handoff to its callback) and WAV files. The mixer runs without any device.
pawtrail_library(engine_audio audio/*.cpp)
target_link_libraries(engine_audio PUBLIC engine_core)
