#pragma once
// Triangle meshes on the CPU side, and the procedural shapes the game's models are built from.
// Winding: seen from outside, Cross(b - a, c - a) points along the outward normal.
// Unit shapes: box 1 x 1 x 1 (also with rounded edges: "RoundedBox", radius 0.12); sphere of
// diameter 1; cylinder and capsule of diameter 1 and height 2 along y; cone of diameter 1 and
// height 1 (apex up); plane of 10 x 10 in x-z facing up; quad of 1 x 1 in x-y facing -z; torus
// lying in x-z, 1 across and 0.25 thick; hemisphere (a dome) of diameter 1 standing on its flat
// side at y 0, 0.5 high. All but the hemisphere are centred on their origin.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.hpp"

namespace engine {

struct Vertex {
  Vec3 position;
  Vec3 normal;
  Color color;  // multiplied with the material's colour
};

class Mesh;
using MeshPtr = std::shared_ptr<const Mesh>;

// One piece of a composed mesh: a mesh placed by a local matrix and tinted.
struct MeshPart {
  MeshPtr mesh;
  Mat4 transform;
  Color color = Color::White();
};

class Mesh {
 public:
  Mesh();
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;  // three per triangle

  // Unique for the life of the process; the renderer keys its GPU copies and batches on it.
  uint64_t Id() const { return _id; }
  // Bounding sphere in the mesh's own space.
  Vec3 BoundsCenter() const { return _boundsCenter; }
  float BoundsRadius() const { return _boundsRadius; }
  void RecalculateBounds();
  size_t TriangleCount() const { return indices.size() / 3; }

  static std::shared_ptr<Mesh> Box(const Vec3& size = Vec3::One(), const Color& color = Color::White());
  // A box whose edges and corners are rounded with `radius` (clamped to half the smallest side),
  // `segments` steps per quarter round. Smooth normals, so it catches the light like a toy block.
  static std::shared_ptr<Mesh> RoundedBox(const Vec3& size = Vec3::One(), float radius = 0.12f, int segments = 3);
  static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 16, int rings = 10);
  static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2, int segments = 16);
  static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2, int segments = 16, int capRings = 4);
  static std::shared_ptr<Mesh> Cone(float radius = 0.5f, float height = 1, int segments = 16);
  static std::shared_ptr<Mesh> Plane(float sizeX = 10, float sizeZ = 10);
  static std::shared_ptr<Mesh> Quad(float width = 1, float height = 1);
  static std::shared_ptr<Mesh> Torus(float majorRadius = 0.375f, float minorRadius = 0.125f, int segments = 24,
                                     int sides = 12);
  static std::shared_ptr<Mesh> Hemisphere(float radius = 0.5f, int segments = 16, int rings = 5);
  // One mesh from several, each moved by its matrix and tinted by its colour.
  static std::shared_ptr<Mesh> Combine(const std::vector<MeshPart>& parts);

 private:
  uint64_t _id;
  Vec3 _boundsCenter;
  float _boundsRadius = 0;
};

}  // namespace engine
