#pragma once
// A perception helper for agents. Every `_detectionRate` seconds (counted from the frame times
// the UpdateSystem hands it; the remainder beyond the period is dropped) it asks its subclass for
// the objects it perceives now, then reports each of them as entered or stayed, in the order
// perceived, and each object of the detection before that is no longer perceived as exited.
//
//   class Eyes : public Tessel::Sense {
//     void UpdateSense(std::vector<engine::Ref<engine::SceneObject>>& detected) override { ... }
//   };
//
// It runs as a BaseComponent: its `updateable` flag must be set. Objects destroyed since they
// were perceived are not reported.
#include <vector>

#include "engine/core/scene_object.hpp"
#include "engine/reflect/type_registry.hpp"
#include "framework/core/base_component.hpp"
#include "framework/core/multicast_callback.hpp"

namespace Tessel {

class Sense : public BaseComponent {
 public:
  using ObjectList = std::vector<engine::Ref<engine::SceneObject>>;

  MulticastCallback<engine::SceneObject*> OnEnterDetection;
  MulticastCallback<engine::SceneObject*> OnStayDetection;
  MulticastCallback<engine::SceneObject*> OnExitDetection;

  const ObjectList& DetectedObjects() const { return _detectedObjects; }

  void OnUpdate(float deltaTime) override;

  static void Describe(engine::TypeBuilder<Sense>& t);

 protected:
  // Fills `detectedObjects` (handed over empty) with what is perceived now.
  virtual void UpdateSense(ObjectList& /*detectedObjects*/) {}

  float _detectionRate = 0;

 private:
  ObjectList _detectedObjects;
  ObjectList _prevDetectedObjects;
  float _elapsedTime = 0;
};

}  // namespace Tessel
