pawtrail_library(engine_tween tween/*.cpp)
target_link_libraries(engine_tween PUBLIC engine_core)
