# The user-interface canvas: surfaces, layout, images, text (stb_truetype), buttons. It draws
# through the renderer's screen passes and reads the pointer from the input module.
pawtrail_library(engine_ui ui/*.cpp)
target_link_libraries(engine_ui PUBLIC engine_core engine_render engine_input)
