#include "engine/anim/bounce.hpp"

#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/reflect/type_builder.hpp"

namespace engine {

void Bounce::OnFirstFrame() {
  _restPosition = transform().LocalPosition();
  _restScale = transform().LocalScale();
  _restRotation = transform().LocalRotation();
  _clock = 0;
}

void Bounce::OnFrame() {
  // Only the look changes: a run that shows nothing leaves the hook out from now on.
  if (!Engine::Instance()->Presents()) return Component::OnFrame();
  _clock += Time::DeltaTime();
  const double cycles = period > 1e-4f ? _clock / period + phase : 0;
  const float p = static_cast<float>(cycles - std::floor(cycles));
  // A ball's flight: fastest at the ground, slow at the top.
  const float up = std::sin(kPi * p);
  const float ground = (1 - up) * (1 - up);
  const float flatten = squash * ground * ground;
  transform().SetLocalPosition(_restPosition + Vec3{0, height * up, 0});
  transform().SetLocalScale(Vec3{_restScale.x * (1 + flatten * 0.5f), _restScale.y * (1 - flatten),
                                 _restScale.z * (1 + flatten * 0.5f)});
  transform().SetLocalRotation(_restRotation * Quat::Euler(0, static_cast<float>(std::fmod(spin * _clock, 360.0)), 0));
}

}  // namespace engine

PAWTRAIL_REFLECT(engine::Bounce, "Bounce") {
  t.Base<engine::Component>();
  t.Field("height", &engine::Bounce::height);
  t.Field("period", &engine::Bounce::period);
  t.Field("squash", &engine::Bounce::squash);
  t.Field("spin", &engine::Bounce::spin);
  t.Field("phase", &engine::Bounce::phase);
}
