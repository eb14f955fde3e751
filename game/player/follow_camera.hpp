#pragma once
// Keeps the walker in view: the camera follows it forwards and backwards and up and down,
// smoothly (`followSpeed` per second), at the offset it had to the walker when following began,
// while its sideways position stays where it was created. On a screen taller than 16:9 it
// pulls back along its view direction by `factor` units per unit of extra height over width.
//
// Enabling it initialises it: it looks up the walker (tagged "Player"), takes the offset the
// first time only, switches itself off again unless GameSettings.followCamera is set, and puts
// the camera back at InitPosition, the place it was created at (where each level's opening
// scroll ends). The win and lose popups disable it.
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/reflect/type_registry.hpp"

namespace Tessel {
class MessengerSystem;
}
class DogAddedEvent;
class DogRemovedEvent;
class PlayerController;

class FollowCamera : public engine::Component {
 public:
  float followSpeed = 0;
  engine::Ref<engine::SceneObject> target;
  engine::Vec3 offset;
  float distanceOffset = 0;
  bool canFollow = false;
  float x = 0;  // world x at creation, kept for ever
  float factor = 1;

  const engine::Vec3& InitPosition() const { return _initPosition; }
  float AspectRatio() const { return aspectRatio; }

  void Init();
  // Takes the offset to `go` unless one was taken already.
  void SetTarget(engine::SceneObject* go);

  // Heard for the chain's length; the camera keeps its distance whatever it is.
  void OnDogAdded(const DogAddedEvent&) {}
  void OnDogRemoved(const DogRemovedEvent&) {}

  void OnCreate() override;
  void OnActivate() override;
  void OnLateFrame() override;
  void OnDestroy() override;

  static void Describe(engine::TypeBuilder<FollowCamera>& t);

 private:
  engine::Vec3 _initPosition;
  engine::Ref<PlayerController> _player;
  engine::Ref<Tessel::MessengerSystem> _messengerSystem;
  float _referenceAspect = 1.7777778f;  // height over width of 16:9
  float aspectRatio = 0;
  float diff = 0;
};
