pawtrail_library(engine_physics physics/*.cpp)
# Bullet's headers are third-party: included as system headers so their warnings stay out of ours.
# Only our .cpp files see them; the public headers of this module are free of Bullet types.
target_include_directories(engine_physics SYSTEM PRIVATE ${PAWTRAIL_BULLET_INCLUDE_DIR})
target_link_libraries(engine_physics PUBLIC engine_core)
# Bullet is linked after the engine's whole-archive group (engine/CMakeLists.txt): a static Bullet
# inside it would be linked whole, every class of it.
list(APPEND engine_libraries BulletDynamics BulletCollision LinearMath)
