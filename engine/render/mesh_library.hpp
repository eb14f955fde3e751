#pragma once
// Meshes by name, so content files and copies refer to a mesh by a string. The built-in shapes
// are "Box", "RoundedBox", "Sphere", "Cylinder", "Capsule", "Cone", "Plane", "Quad", "Torus",
// "Hemisphere" (unit sizes in mesh.hpp) and "Disc" (a round plate 1 across and 0.1 thick, its
// faces towards +z and -z, with a smooth outline); game code registers
// its composed models (Mesh::Combine) under names of its own.
#include <string>
#include <vector>

#include "engine/render/mesh.hpp"

namespace engine {

class Meshes {
 public:
  // The mesh, or null when no mesh has that name.
  static MeshPtr Get(const std::string& name);
  // Adds or replaces a named mesh; renderers pick up a replacement on their next frame.
  static void Register(const std::string& name, MeshPtr mesh);
  static std::vector<std::string> Names();
  // Changes with every Register, so holders of a looked-up mesh know when to look again.
  static uint64_t Generation();
};

}  // namespace engine
