#pragma once
// GLSL ES 3.00 sources of the renderer's programs (the same text runs on WebGL2).
namespace engine::shaders {

// Instanced meshes: per-vertex position, normal, colour; per-instance model matrix and colour.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
// Soft round shadows on the ground, one instance per shadow.
extern const char* const kBlobVertex;
extern const char* const kBlobFragment;
// Coloured triangles in world space (lines, particles).
extern const char* const kColorVertex;
extern const char* const kColorFragment;
// 2D quads in pixels with a texture and a colour (overlays, user interface).
extern const char* const kSpriteVertex;
extern const char* const kSpriteFragment;

}  // namespace engine::shaders
