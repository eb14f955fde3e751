#pragma once
// A dog: on the course it waits to be picked up, follows the walker in the chain, is scared or
// sent away by killing obstacles and runs home when saved; in the yard it wanders and chases toys.
// Its behaviour lives in the states of its machine (the *StateDog classes); the component holds
// what they share and reacts to contacts. Its object carries, besides this component, a
// SteeringFollowPoint (its chain link), a Rigidbody, the steering components (ArriveMover,
// RigidBodyMover, SteeringSettings), a ModelSkin listed before the Dog (so the model exists when
// the dog is created), an EmojisController, a SimpleLeash child, a link mark child and a trigger
// volume through which the walker picks it up.
//
//   dog->Trigger(Dog::HOME_EVENT);          // the yard takes it in
//   if (dog->State() == Dog::DogState::Death) ...
#include <cstdint>
#include <memory>
#include <string>

#include "engine/anim/animator.hpp"
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/reflect/type_registry.hpp"
#include "game/dogs/dog_breed.hpp"

namespace engine {
class Animator;
class ArriveMover;
class RigidBodyMover;
class Rigidbody;
class SteeringSettings;
}  // namespace engine
namespace Tessel::Fsm {
class FiniteStateMachine;
}

class BoneLookAt;
class EmojisController;
class ModelSkin;
class PlayerController;
class SimpleLeash;
class SteeringFollowPoint;
class UI_Message;

class Dog : public engine::Component {
 public:
  static constexpr const char* PICK_EVENT = "PICK";
  static constexpr const char* HOME_EVENT = "HOME";
  static constexpr const char* SCARE_EVENT = "SCARE";
  static constexpr const char* DEAD_EVENT = "DEAD";
  static constexpr const char* ARRIVE_EVENT = "ARRIVE";
  static constexpr const char* SAVED_EVENT = "SAVED";
  static constexpr const char* SEE_TOY_EVENT = "SEE_TOY";
  static constexpr const char* LOST_TOY_EVENT = "LOST_TOY";

  // Values fixed: the level goal compares them.
  enum class DogState : int32_t { Idle = 0, Escaping = 1, Death = 2, AtHome = 3, InMeta = 4, Following = 5 };
  enum class MovementType : int32_t { Direct = 0, Breadcrumbs = 1 };

  struct DogConfig {
    float maxSpeed = 6;          // speed cap; base of the steering maximum velocity
    float acceleration = 20;     // following: speed gained per second
    float stopDistance = 1.5f;   // following, direct: distance under which the dog brakes
    float arriveDistance = 0.5f; // following, breadcrumbs: a breadcrumb counts as reached
    float rotationSpeed = 10;    // following: turn interpolation rate
    float sizeVariation = 0.2f;  // creation: random shrink of the dog
    float distanceToParent = 1.5f;  // following, breadcrumbs: gap kept to the link in front
    MovementType movementType = MovementType::Breadcrumbs;
  };

  Dog();
  ~Dog() override;

  bool IsAlive() const { return _isAlive; }
  const engine::Vec3& InitPosition() const { return _initPosition; }
  bool IsInvulnerable() const { return _isInvulnerable; }
  void SetIsInvulnerable(bool value) { _isInvulnerable = value; }
  DogBreed Breed() const { return _breed; }
  Tessel::Fsm::FiniteStateMachine* Fsm() const { return _fsm.get(); }
  DogState State() const { return _state; }
  void SetState(DogState value) { _state = value; }
  int Lifes() const { return _lifes; }

  // Set only for the dog last picked up at the head of the chain; written by the walker.
  bool IsFirst() const { return _isFirst; }
  void SetIsFirst(bool value) { _isFirst = value; }

  // Something solid other than the ground that the dog ran into and still touches; `away` is
  // that contact's normal laid flat (unit, pointing from the solid to the dog).
  bool Blocked(engine::Vec3& away) const;

  void LinkMarkEnable(bool enable);
  void ShowLeash(bool visible);
  // Both steering movers on or off. On: the steering drives the dog towards the arrive mover's
  // target each physics step; off: the velocity is the follow state's (or physics') business.
  void SteeringArriveEnable(bool value);
  // Sends DogSavedEvent with this dog, then fires "SAVED".
  void SavedAtHome();
  // Fires the event on the machine; one without a transition from the current state does nothing.
  void Trigger(const std::string& trigger);

  // What the states use.
  PlayerController* Player() const;
  engine::Rigidbody* Body() const;
  engine::ArriveMover* ArriveMover() const;
  engine::SteeringSettings* Steering() const;
  SteeringFollowPoint* FollowPoint() const;
  engine::Animator* GetAnimator() const;
  BoneLookAt* GetBoneLookAt() const;
  EmojisController* Emojis() const;
  ModelSkin* Skin() const;
  engine::SceneObject* LinkMark() const { return _linkMark.Get(); }

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnLateFrame() override;
  void OnPhysicsStep() override;
  void OnContactBegin(const engine::Contact& contact) override;
  void OnContactEnd(const engine::Contact& contact) override;
  void OnTriggerEnter(engine::Collider& other) override;

  static void Describe(engine::TypeBuilder<Dog>& t);

 private:
  void FindPlayer();
  void AimAtPlayer();
  void SetupFsm();
  void FetchAnimator();
  void NoteBlocker(const engine::Contact& contact);

  // Authored.
  bool _autoAddToPlayer = false;
  engine::Ref<engine::SceneObject> _linkMark;
  engine::Ref<SimpleLeash> _leash;
  DogBreed _breed = DogBreed::Corgi;

  engine::Ref<engine::ArriveMover> _arriveMover;
  engine::Ref<PlayerController> _player;
  engine::Ref<engine::Animator> _animator;
  engine::AnimatorParameterId _speedParameter{"Speed"};  // set every late frame
  engine::Ref<engine::RigidBodyMover> _bodyMover;
  engine::Ref<engine::Rigidbody> _rigidbody;
  engine::Ref<engine::SteeringSettings> _steering;
  engine::Ref<SteeringFollowPoint> _followPoint;
  engine::Ref<BoneLookAt> _boneLookAt;
  bool _isFirst = false;
  std::unique_ptr<Tessel::Fsm::FiniteStateMachine> _fsm;
  bool _isAlive = false;
  bool _isInvulnerable = false;
  int32_t _lifes = 1;
  engine::Vec3 _initPosition;
  engine::Ref<UI_Message> _message;
  engine::Ref<EmojisController> _emojisController;
  engine::Ref<ModelSkin> _modelSkin;
  DogState _state = DogState::Idle;
  engine::Ref<engine::SceneObject> _blocker;  // the solid last run into, until the contact ends
  engine::Vec3 _awayFromBlocker;
};
