pawtrail_library(engine_steering steering/*.cpp)
target_link_libraries(engine_steering PUBLIC engine_core engine_physics)
