/*
 * Holds a line's points behind bounds-checked access, converts them to world space on request, and
 * keeps the component in the list of active lines between activation and deactivation.
 */
#include "engine/render/line_renderer.hpp"

#include "engine/core/transform.hpp"
#include "engine/reflect/type_builder.hpp"

PAWTRAIL_REFLECT(engine::LineRenderer, "LineRenderer") {
  t.Base<engine::Component>();
  t.Field("positions", &engine::LineRenderer::positions);
  t.Field("width", &engine::LineRenderer::width);
  t.Field("color", &engine::LineRenderer::color);
  t.Field("useWorldSpace", &engine::LineRenderer::useWorldSpace);
}

namespace engine {

void LineRenderer::SetPosition(int index, const Vec3& p) {
  if (index >= 0 && index < PositionCount()) positions[static_cast<size_t>(index)] = p;
}

Vec3 LineRenderer::GetPosition(int index) const {
  return index >= 0 && index < PositionCount() ? positions[static_cast<size_t>(index)] : Vec3{};
}

// An index out of range is no error here: the fallback origin takes the same path, so with
// useWorldSpace off the result is the transformed local origin.
Vec3 LineRenderer::WorldPosition(int index) const {
  Vec3 p = GetPosition(index);
  return useWorldSpace ? p : transform().TransformPoint(p);
}

void LineRenderer::OnActivate() { ActiveList<LineRenderer>::Add(this, _activeSlot); }
void LineRenderer::OnDeactivate() { ActiveList<LineRenderer>::Remove(this, _activeSlot); }

}  // namespace engine
