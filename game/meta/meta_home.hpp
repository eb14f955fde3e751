#pragma once
// The home yard: one dog per saved dog (the oldest up to _maxNumberOfDogs), newly saved dogs
// walking in through the gate, and the yard's real-time economy. Each time the yard is shown the
// time since the last settlement is settled against the wall clock: the yard dogs eat
// cookiesPerDogAndHour each per warped hour, and a settlement that starts with an empty stock
// sends one dog per dogEscapeTime warped minutes away for good (oldest first), deleting its
// saved record at the same index.
//
// Where this differs from the plain algorithm, on purpose:
// - a wall clock set back counts as no time passing: nothing is eaten, nobody runs away, and the
//   stored time stamp stays where it was rather than moving back;
// - the settlement, the cookies banked on a win and every saved dog are written to
//   "player_data.json" at once, so closing the app never loses or repeats any of them.
//
//   metaHome->Show(true);                 // by UI_Meta; settles 0.5 s later
//   int perHour = static_cast<int>(metaHome->ConsumedCookiesPerHour());
#include <cstdint>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/reflect/type_registry.hpp"
#include "framework/data/player_data_base.hpp"
#include "game/dogs/dog_breed.hpp"

namespace engine {
class BoxCollider;
class Camera;
}  // namespace engine

class Dog;
class DogFactory;
class DogSavedEvent;
class LevelSuccessEvent;

class MetaHome : public engine::Component {
 public:
  static constexpr const char* DOGS_CONTAINER_NAME = "DogsContainer";
  static constexpr float kSettleDelay = 0.5f;      // seconds after Show(true)
  static constexpr float kWalkInInterval = 0.5f;   // seconds between newly saved dogs
  static constexpr float kWalkInSpeedFactor = 3.0f;
  static constexpr int kHappySeconds = 8;
  static constexpr float kCameraGlideDistance = 20;
  static constexpr float kCameraGlideTime = 4;

  engine::Ref<engine::BoxCollider> _dogsArea;
  engine::Ref<DogFactory> _dogFactory;
  engine::Ref<engine::Camera> _metaCamera;
  engine::Ref<engine::Camera> _mainCamera;
  engine::Ref<engine::SceneObject> _spawnPoint;
  // The toy thrower: any component, enabled only while the yard is shown.
  engine::Ref<engine::Component> _throwToy;
  int32_t _maxNumberOfDogs = 10;
  engine::Ref<engine::SceneObject> _playButton;

  void Show(bool show);
  bool IsShown() const { return _isShown; }
  int EscapedDogs() const { return _escapedDogs; }
  int ConsumedCookies() const { return _consumedCookies; }
  // Whole cookies per hour for the yard dogs there are now (halves to even).
  float ConsumedCookiesPerHour() const;
  Dog* CreateDog(DogBreed breed, int skin);
  void PlaceDogInArea(Dog& dog);
  // The yard dogs, oldest first.
  const std::vector<engine::Ref<Dog>>& Dogs() const { return _dogs; }
  const std::vector<Tessel::PlayerDataBase::SavedDogs>& DogsToAdd() const { return _dogsToAdd; }
  engine::SceneObject* DogsContainer() const { return _dogsContainer.Get(); }

  // The settlement; runs kSettleDelay after Show(true).
  void UpdateTimePassed();

  // Nearest whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
  static double RoundHalfEven(double value);

  void OnCreate() override;
  void OnActivate() override;
  void OnDeactivate() override;
  void OnFrame() override;

  static void Describe(engine::TypeBuilder<MetaHome>& t);

 private:
  void OnDogSaved(const DogSavedEvent& e);
  void OnLevelSuccess(const LevelSuccessEvent& e);
  void CreateInitialDogs();
  void SavePlayerData();
  void SetMainCameraFollow(bool enabled);
  engine::Routine AddNewSavedDogs();

  Tessel::PlayerDataBase* _playerData = nullptr;
  engine::Ref<engine::SceneObject> _dogsContainer;
  std::vector<engine::Ref<Dog>> _dogs;
  int _escapedDogs = 0;
  int _consumedCookies = 0;
  std::vector<Tessel::PlayerDataBase::SavedDogs> _dogsToAdd;
  double _enterTimestamp = 0;
  bool _isShown = false;
  engine::RoutineHandle _addDogsRoutine{};
};
