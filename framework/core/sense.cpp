/*
 * Turns periodic snapshots of perceived objects into enter, stay and exit callbacks. OnUpdate
 * collects time, keeps the last snapshot, has the subclass fill a new one and compares the two by
 * object handle.
 */
#include "framework/core/sense.hpp"

#include "engine/reflect/type_builder.hpp"

#include <algorithm>

namespace Tessel {
namespace {
bool Contains(const Sense::ObjectList& list, const engine::Ref<engine::SceneObject>& object) {
  return std::any_of(list.begin(), list.end(), [&](const auto& o) { return o.Handle() == object.Handle(); });
}
}  // namespace

void Sense::OnUpdate(float deltaTime) {
  _elapsedTime += deltaTime;
  // The comparison is strict, so a rate of 0 detects on every frame that has a positive frame
  // time.
  if (!(_elapsedTime > _detectionRate)) return;
  _prevDetectedObjects = _detectedObjects;
  _detectedObjects.clear();
  UpdateSense(_detectedObjects);
  _elapsedTime = 0;
  // Callbacks may destroy what they are handed; the lists hold weak references, so that is safe.
  for (const auto& object : _detectedObjects) {
    engine::SceneObject* go = object.Get();
    if (!go) continue;
    if (Contains(_prevDetectedObjects, object))
      OnStayDetection.Invoke(go);
    else
      OnEnterDetection.Invoke(go);
  }
  // Exits come after all enters and stays. With A and B before and B and C now, B stays, C enters,
  // and then A exits.
  for (const auto& object : _prevDetectedObjects) {
    engine::SceneObject* go = object.Get();
    if (go && !Contains(_detectedObjects, object)) OnExitDetection.Invoke(go);
  }
}

void Sense::Describe(engine::TypeBuilder<Sense>& t) {
  t.Base<BaseComponent>();
  t.Field("_detectionRate", &Sense::_detectionRate);
}

}  // namespace Tessel

PAWTRAIL_REFLECT(Tessel::Sense, "Tessel.Sense") { Tessel::Sense::Describe(t); }
