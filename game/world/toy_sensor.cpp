/*
 * Compares the nearest collider with the remembered target every frame and turns changes into
 * events for the dog. SearchForTarget does the looking; OnFrame updates the target, its flag and
 * the last toy seen, which the accessors read. While the target stays the nearest, no event is
 * sent.
 */
#include "game/world/toy_sensor.hpp"

#include "engine/physics/physics.hpp"
#include "engine/reflect/type_builder.hpp"
#include "game/dogs/dog.hpp"
#include "game/world/toy.hpp"

void ToySensor::OnCreate() { _dog = GetComponent<Dog>(); }

engine::Transform* ToySensor::Target() const {
  engine::SceneObject* target = _target.Get();
  return target ? &target->transform() : nullptr;
}

engine::Transform* ToySensor::SearchForTarget() {
  const engine::Vec3 here = transform().Position();
  const int found = engine::Physics::OverlapSphere(here, _radius, _colliders, _layers);
  engine::Transform* nearest = nullptr;
  float best = 0;
  for (int i = 0; i < found; ++i) {
    engine::Transform& candidate = _colliders[static_cast<size_t>(i)]->transform();
    const float distance = (candidate.Position() - here).Length();
    // The strict comparison keeps the earlier of two equals: distances 4, 2, 2 choose the second
    // collider.
    if (!nearest || distance < best) {
      nearest = &candidate;
      best = distance;
    }
  }
  return nearest;
}

void ToySensor::OnFrame() {
  engine::Transform* candidate = SearchForTarget();
  Dog* dog = _dog.Get();
  if (!candidate) {
    // A target that was destroyed reads empty as well; it is lost all the same.
    if (!_hasTarget) return;
    _target.Reset();
    _toy.Reset();
    _hasTarget = false;
    if (dog) dog->Trigger(Dog::LOST_TOY_EVENT);
    return;
  }
  // The target is not tested for room again, so a toy that fills up after it was chosen remains
  // the target.
  if (candidate == Target()) return;
  Toy* toy = candidate->sceneObject().GetComponent<Toy>();
  // This is set before the test for room, so while a full toy is nearest, GetToy gives that toy
  // and Target still gives the earlier one, if any.
  _toy.Reset(toy);
  // A full toy is looked at again next frame; it does not become the target.
  if (toy && toy->Followers() < toy->MaxFollowers()) {
    _target.Reset(&candidate->sceneObject());
    _hasTarget = true;
    if (dog) dog->Trigger(Dog::SEE_TOY_EVENT);
  }
}

void ToySensor::Describe(engine::TypeBuilder<ToySensor>& t) {
  t.Base<engine::Component>();
  t.Field("_layers", &ToySensor::_layers);
  t.Field("_radius", &ToySensor::_radius);
}

PAWTRAIL_REFLECT(ToySensor, "ToySensor") { ToySensor::Describe(t); }
