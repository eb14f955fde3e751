# The user-interface canvas: surfaces, layout, images, text (stb_truetype), buttons.
pawtrail_library(engine_ui ui/*.cpp)
target_link_libraries(engine_ui PUBLIC engine_core)
