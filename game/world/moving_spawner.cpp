/*
 * Runs a countdown that makes a car each time it reaches zero and then draws a new wait. Cars are
 * made under the spawner's own object, which is how they find it again to pause it. While _paused
 * is set the countdown keeps its value.
 */
#include "game/world/moving_spawner.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/reflect/type_builder.hpp"

float MovingSpawner::CalculateNextSpawnTime() const { return engine::Random::Range(_minTime, _maxTime); }

// The first car also waits a full draw, and a _counterTime set through the fields is replaced
// here.
void MovingSpawner::OnFirstFrame() { _counterTime = CalculateNextSpawnTime(); }

void MovingSpawner::OnFrame() {
  if (_paused) return;
  _counterTime -= engine::Time::DeltaTime();
  if (_counterTime <= 0) {
    Spawn();
    // The overshoot below zero is dropped, not carried over.
    _counterTime = CalculateNextSpawnTime();
  }
}

ObstacleMover* MovingSpawner::Spawn() {
  if (_prefabs.empty()) return nullptr;
  // With three templates the index must be 0, 1 or 2, so this relies on the integer Range leaving
  // out its upper end.
  const auto index = static_cast<size_t>(engine::Random::Range(0, static_cast<int32_t>(_prefabs.size())));
  const ObstacleMover* prefab = _prefabs[index].Get();
  if (!prefab) return nullptr;
  ObstacleMover* car = engine::Instantiate(*prefab, &transform());
  if (!car) return nullptr;
  // Both must be set before the car's OnFirstFrame, which works out its heading from direction
  // once.
  car->direction = direction;
  car->speed = _speed;
  return car;
}

void MovingSpawner::Describe(engine::TypeBuilder<MovingSpawner>& t) {
  t.Base<engine::Component>();
  t.Field("_prefabs", &MovingSpawner::_prefabs);
  t.Field("_minTime", &MovingSpawner::_minTime);
  t.Field("_maxTime", &MovingSpawner::_maxTime);
  t.Field("_speed", &MovingSpawner::_speed);
  t.Field("onlyOneAtTime", &MovingSpawner::onlyOneAtTime);
  t.Field("direction", &MovingSpawner::direction);
  t.Field("_paused", &MovingSpawner::_paused);
  t.Field("_counterTime", &MovingSpawner::_counterTime);
}

PAWTRAIL_REFLECT(MovingSpawner, "MovingSpawner") { MovingSpawner::Describe(t); }
