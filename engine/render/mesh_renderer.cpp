/*
 * Turns the component's mesh name into a mesh, caching the result until the name or the library's
 * generation changes, and lists the component among the active renderers while it is active.
 */
#include "engine/render/mesh_renderer.hpp"

#include "engine/core/log.hpp"
#include "engine/reflect/type_builder.hpp"
#include "engine/render/mesh_library.hpp"

PAWTRAIL_REFLECT(engine::MeshRenderer, "MeshRenderer") {
  // The numbers have to match the enumerator values of Shading.
  engine::RegisterEnum<engine::Shading>({{"Lit", 0}, {"Unlit", 1}});
  t.Base<engine::Component>();
  t.Field("mesh", &engine::MeshRenderer::mesh);
  t.Field("material", &engine::MeshRenderer::material);
}

namespace engine {

const MeshPtr& MeshRenderer::GetMesh() {
  if (mesh != _resolvedName || _resolvedGeneration != Meshes::Generation()) {
    bool sameName = mesh == _resolvedName;
    _resolvedName = mesh;
    _resolvedGeneration = Meshes::Generation();
    MeshPtr before = _resolved;
    _resolved = Meshes::Get(mesh);
    // A name that stays missing is reported once: later registrations repeat the lookup, but with
    // sameName true and before null no second line is logged.
    if (!_resolved && (!sameName || before)) Log::Error("MeshRenderer: no mesh named \"" + mesh + "\"", this);
  }
  return _resolved;
}

void MeshRenderer::OnActivate() { ActiveList<MeshRenderer>::Add(this, _activeSlot); }
void MeshRenderer::OnDeactivate() { ActiveList<MeshRenderer>::Remove(this, _activeSlot); }

}  // namespace engine
