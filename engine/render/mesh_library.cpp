/*
 * Keeps a process-wide table from name to mesh, filled with the built-in shapes on first use, and
 * a counter that each Register raises so that MeshRenderer can tell when its cached mesh may be
 * out of date.
 */
#include "engine/render/mesh_library.hpp"

#include <algorithm>
#include <map>

namespace engine {
namespace {
std::map<std::string, MeshPtr>& Library() {
  static std::map<std::string, MeshPtr> meshes = {
      {"Box", Mesh::Box()},       {"Sphere", Mesh::Sphere()}, {"Cylinder", Mesh::Cylinder()},
      {"Capsule", Mesh::Capsule()}, {"Cone", Mesh::Cone()},   {"Plane", Mesh::Plane()},
      {"Quad", Mesh::Quad()},     {"RoundedBox", Mesh::RoundedBox()}, {"Torus", Mesh::Torus()},
      {"Hemisphere", Mesh::Hemisphere()},
      // Many segments: its outline is what a billboard's bubble or a sign shows.
      {"Disc", Mesh::Combine({{Mesh::Cylinder(0.5f, 0.1f, 48),
                               Mat4::TRS({}, Quat::Euler(90, 0, 0), Vec3::One()), Color::White()}})},
  };
  return meshes;
}
}  // namespace

MeshPtr Meshes::Get(const std::string& name) {
  auto& lib = Library();
  auto it = lib.find(name);
  return it == lib.end() ? nullptr : it->second;
}

namespace {
// Starts above the 0 that a new MeshRenderer holds, so the first GetMesh does a lookup.
uint64_t g_generation = 1;
}

void Meshes::Register(const std::string& name, MeshPtr mesh) {
  Library()[name] = std::move(mesh);
  ++g_generation;
}

uint64_t Meshes::Generation() { return g_generation; }

// Names come out sorted, as the map orders them.
std::vector<std::string> Meshes::Names() {
  std::vector<std::string> out;
  for (auto& [name, mesh] : Library()) out.push_back(name);
  return out;
}

}  // namespace engine
