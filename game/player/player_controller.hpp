#pragma once
// The walker, tagged "Player": moves its rigid body at a constant speed where the input source
// points (relative to the camera), drives the walking animation ("Speed"), counts the level's
// cookies and keeps the dog chain.
//
// The chain is the list of links (SteeringFollowPoint): index 0 is the walker's own link, index 1
// the dog right behind it, and so on; for every i >= 1 link i follows link i - 1. Dogs join at
// the head (right behind the walker) and leave from anywhere; the chain then closes its gap.
//
//   player->AddDogAtHead(dog);   // dog, formerly-first dog, ...
//   player->RemoveDog(dog);      // the dog behind it now follows the one in front
//
// Debug keys while not paused: D spawns `_dogPrefab` 3 units behind the walker, M shows
// "Message test".
#include <cstdint>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/reflect/type_registry.hpp"

namespace engine {
class Animator;
class Rigidbody;
}  // namespace engine
namespace Tessel {
class MessengerSystem;
class LevelLoaderSystemBase;
}  // namespace Tessel

class CookiePickEvent;
class Dog;
class GameSystem;
class InputBase;
class LevelSuccessEvent;
class SteeringFollowPoint;
class UI_Message;

class PlayerController : public engine::Component {
 public:
  PlayerController();
  ~PlayerController() override;

  int DogsCount() const { return static_cast<int>(_followPoints.size()) - 1; }
  bool IsAlive() const { return _isAlive; }
  int Cookies() const { return _cookies; }
  // The chained dogs in the order they joined (not chain order); reflects later changes.
  const std::vector<engine::Ref<Dog>>& GetLinkedDogs() const { return _linkedDogs; }
  // The chain's links, walker first.
  const std::vector<engine::Ref<SteeringFollowPoint>>& FollowPoints() const { return _followPoints; }
  // The dog right behind the walker; null with no dog chained.
  engine::Transform* GetFirstDogTransform() const;

  void AddDogAtHead(Dog* dog);
  void AddDogAtTail(Dog* dog);
  // A dog that is not chained is left alone and nothing is announced.
  void RemoveDog(Dog* dog);
  void ReconnectDogsWithoutParent();

  void Die();
  void Move(const engine::Vec3& direction);
  void Idle();
  void ManageDirection(const engine::Vec3& dir);

  void OnLevelSucces(const LevelSuccessEvent& e);
  void OnCoockiePick(const CookiePickEvent& e);
  void OnStartMoving() {}
  void OnFinishMoving() {}
  void OnLevelLoaded() {}

  void OnCreate() override;
  void OnActivate() override;
  void OnDeactivate() override;
  void OnFrame() override;
  void OnDestroy() override;

  static void Describe(engine::TypeBuilder<PlayerController>& t);

 private:
  int IndexOfLink(const SteeringFollowPoint* link) const;
  void ShowLeashForMode(Dog& dog) const;

  float _speed = 5;
  engine::Ref<Dog> _dogPrefab;
  engine::Ref<UI_Message> _message;
  engine::Ref<InputBase> _input;
  engine::Ref<engine::Animator> _animator;
  engine::Ref<engine::Rigidbody> _rigidbody;
  bool _moving = false;
  bool _allowMove = true;
  engine::Ref<Tessel::MessengerSystem> _messengerSystem;
  engine::Ref<GameSystem> _gameSystem;
  bool _isAlive = false;
  std::vector<engine::Ref<SteeringFollowPoint>> _followPoints;
  std::vector<engine::Ref<Dog>> _linkedDogs;
  int32_t _cookies = 0;
  engine::Vec3 _forward;
  engine::Vec3 _right;
  engine::Ref<Tessel::LevelLoaderSystemBase> _levelLoader;
};
