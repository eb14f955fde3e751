/*
 * Chooses what a mover drives: registered finders are tried in turn, and the object's own
 * transform is the fallback, so a lookup yields a body even with no finders.
 */
#include "engine/steering/steering_body.hpp"

#include <vector>

#include "engine/core/scene_object.hpp"

namespace engine {
namespace {
// A function-local static is built on first use, so finders can be added from static initialisers
// in other files, whatever order those run in.
std::vector<SteeringBodies::Finder>& Finders() {
  static std::vector<SteeringBodies::Finder> finders;
  return finders;
}
}  // namespace

Vec3 TransformSteeringBody::Position() const { return _object->transform().Position(); }

Quat TransformSteeringBody::Rotation() const { return _object->transform().Rotation(); }

void TransformSteeringBody::SetRotation(const Quat& rotation) { _object->transform().SetRotation(rotation); }

void TransformSteeringBody::Integrate(float deltaTime) {
  if (_velocity == Vec3::Zero()) return;
  _object->transform().Translate(_velocity * deltaTime);
}

void SteeringBodies::AddFinder(Finder finder) { Finders().push_back(std::move(finder)); }

std::unique_ptr<SteeringBody> SteeringBodies::For(SceneObject& object) {
  for (auto& find : Finders())
    if (auto body = find(object)) return body;
  return std::make_unique<TransformSteeringBody>(object);
}

}  // namespace engine
