/*
 * Turns a bone a little each late frame towards the nearest object found in range, else towards
 * mainTarget, else straight ahead. OnFirstFrame has to find the bone first, as _hasBone gates the
 * rest; then SearchForTarget picks _target, and OnLateFrame moves _lookPosition, a world point
 * kept between frames, part of the way there and aims the bone at it.
 */
#include "game/dogs/bone_look_at.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/physics.hpp"
#include "engine/reflect/type_builder.hpp"

PAWTRAIL_REFLECT(BoneLookAt, "BoneLookAt") {
  t.Base<engine::Component>();
  t.Field("mainTarget", &BoneLookAt::mainTarget);
  t.Field("_speed", &BoneLookAt::_speed);
  t.Field("_bone", &BoneLookAt::_bone);
  t.Field("_interestDistance", &BoneLookAt::_interestDistance);
  t.Field("_layers", &BoneLookAt::_layers);
}

namespace {
float AngleBetween(const engine::Vec3& a, const engine::Vec3& b) {
  const float denominator = a.Length() * b.Length();
  if (denominator < 1e-6f) return 0;
  // Rounding can push the quotient just past 1, where acos would give NaN.
  const float cosine = std::clamp(engine::Dot(a, b) / denominator, -1.0f, 1.0f);
  return std::acos(cosine) * 57.29578f;
}
}  // namespace

void BoneLookAt::OnFirstFrame() {
  if (!_bone) {
    engine::Log::Error("No bone " + sceneObject().Name(), &sceneObject());
    return;
  }
  _hasBone = true;
  // The blend starts from straight ahead, so the head does not jump on its first turn.
  _lookPosition = GetDefaultTargetPosition();
}

engine::Vec3 BoneLookAt::GetDefaultTargetPosition() const {
  return _bone->transform().Position() + transform().Forward() * 0.1f;
}

void BoneLookAt::SearchForTarget() {
  _target = mainTarget;
  const engine::Vec3 here = transform().Position();
  const int found = engine::Physics::OverlapSphere(here, _interestDistance, _colliders, _layers);
  float nearest = 0;
  for (int i = 0; i < found; ++i) {
    engine::SceneObject& candidate = _colliders[static_cast<size_t>(i)]->sceneObject();
    const float d = engine::Distance(candidate.transform().Position(), here);
    // The first hit is taken whatever its distance, so the 0 that nearest starts with is never
    // compared.
    if (i == 0 || d < nearest) {
      nearest = d;
      _target = &candidate;
    }
  }
}

void BoneLookAt::OnLateFrame() {
  // Only the look changes: a run that shows nothing leaves the hook out from now on.
  if (!engine::Engine::Instance()->Presents()) return engine::Component::OnLateFrame();
  if (!_hasBone || !_bone) return;
  SearchForTarget();
  const engine::Vec3 forward = transform().Forward();
  const engine::Vec3 bonePosition = _bone->transform().Position();
  engine::Vec3 q = _target ? _target->transform().Position() + forward : GetDefaultTargetPosition();
  engine::Vec3 v = q - bonePosition;
  // Height is left out, so the limit applies to turning sideways only; a target beyond it is
  // swapped for a point straight ahead, and the head eases back.
  v.y = 0;
  if (AngleBetween(forward, v) > kMaxHeadAngle) q = bonePosition + forward;
  const float fraction = std::clamp(_speed * engine::Time::FixedDeltaTime(), 0.0f, 1.0f);
  _lookPosition = engine::Lerp(_lookPosition, q, fraction);
  _bone->transform().LookAt(_lookPosition, engine::Vec3::Up());
}
