#include "game/world/roller.hpp"

#include <cmath>
#include <numbers>

#include "engine/core/engine.hpp"
#include "engine/core/transform.hpp"
#include "engine/reflect/type_builder.hpp"

void Roller::OnFirstFrame() { _last = transform().Position(); }

void Roller::OnLateFrame() {
  // Only the look changes (the ball's model turns, not what carries it): a run that shows nothing
  // leaves the hook out from now on.
  if (!engine::Engine::Instance()->Presents()) return Component::OnLateFrame();
  const engine::Vec3 now = transform().Position();
  engine::Vec3 moved = now - _last;
  _last = now;
  moved.y = 0;
  const float distance = moved.Length();
  if (distance < 1e-5f || radius <= 0) return;
  const engine::Vec3 axis = engine::Cross(engine::Vec3::Up(), moved / distance);
  const float degrees = distance / radius * 180.0f / std::numbers::pi_v<float>;
  transform().SetRotation(engine::Quat::AngleAxis(degrees, axis) * transform().Rotation());
}

void Roller::Describe(engine::TypeBuilder<Roller>& t) {
  t.Base<engine::Component>();
  t.Field("radius", &Roller::radius);
}

PAWTRAIL_REFLECT(Roller, "Roller") { Roller::Describe(t); }
