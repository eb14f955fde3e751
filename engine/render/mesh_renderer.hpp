#pragma once
// Draws a named mesh (see Meshes) with a material at its object's placement. The component's
// enabled flag is its visibility switch. Renderers with the same mesh and shading are drawn
// together in one instanced draw call, whatever their colours.
#include <string>

#include "engine/core/active_list.hpp"
#include "engine/core/component.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"

namespace engine {

class MeshRenderer : public Component {
 public:
  std::string mesh = "Box";
  Material material;

  // The mesh named by `mesh`; null (with one error line per name) when there is none.
  const MeshPtr& GetMesh();
  void SetMesh(const std::string& name) { mesh = name; }

  void OnActivate() override;
  void OnDeactivate() override;

 private:
  ActiveSlot<MeshRenderer> _activeSlot;
  std::string _resolvedName;
  uint64_t _resolvedGeneration = 0;
  MeshPtr _resolved;
};

}  // namespace engine
