pawtrail_library(engine_anim anim/*.cpp)
target_link_libraries(engine_anim PUBLIC engine_core)
