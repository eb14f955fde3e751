#pragma once
// The start of a traffic lane: it makes a car from its list every [_minTime, _maxTime] seconds
// (a fresh uniform draw after each car) as a child of its own object, and gives it the lane's
// direction and speed. A stopped car pauses the spawner; its countdown waits meanwhile.
//
//   {"name": "LaneNear", "position": [-26, 0, -1.75], "components": [{"type": "MovingSpawner",
//    "fields": {"_prefabs": [{"template": "Cars/SmallCar"}], "_minTime": 3, "_maxTime": 6,
//               "_speed": 4, "direction": "Right"}}]}
#include <vector>

#include "engine/core/component.hpp"
#include "engine/reflect/type_registry.hpp"
#include "game/world/moves.hpp"
#include "game/world/obstacle_mover.hpp"

class MovingSpawner : public engine::Component {
 public:
  // Authored; no behaviour reads it.
  bool onlyOneAtTime = false;
  Moves::Direction direction = Moves::Direction::Up;

  // Makes one car of a uniformly drawn template of the list.
  ObstacleMover* Spawn();
  // A uniform draw from [_minTime, _maxTime], both ends included.
  float CalculateNextSpawnTime() const;
  void Pause() { _paused = true; }
  void UnPause() { _paused = false; }
  bool IsPaused() const { return _paused; }
  // Seconds until the next car.
  float CounterTime() const { return _counterTime; }
  float MinTime() const { return _minTime; }
  float MaxTime() const { return _maxTime; }
  float Speed() const { return _speed; }
  const std::vector<engine::Ref<ObstacleMover>>& Prefabs() const { return _prefabs; }

  void OnFirstFrame() override;
  void OnFrame() override;

  static void Describe(engine::TypeBuilder<MovingSpawner>& t);

 private:
  std::vector<engine::Ref<ObstacleMover>> _prefabs;
  float _minTime = 2;
  float _maxTime = 4;
  float _speed = 4;
  bool _paused = false;
  float _counterTime = 0;
};
