#pragma once
// What the bot knows of the level in play, read from the scene as a player sees it: the walker
// and its chain, the dogs waiting, the cookies, the traffic lanes of each road with their cars,
// the park hazards that kill, and the home zone. The level's layout is read once when it comes
// in (Scan); each frame only the few moving things are looked at again (Update), so following a
// level costs little.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "game/bot/hazard_track.hpp"
#include "game/bot/traffic_forecast.hpp"

namespace engine {
class Camera;
class SceneObject;
}  // namespace engine
class Cookie;
class Dog;
class GoalZone;
class MovingSpawner;
class Obstacle;
class PlayerController;

namespace bot {

struct Lane {
  engine::Ref<MovingSpawner> spawner;
  float z = 0, startX = 0, direction = 1, speed = 4, minGap = 5, maxGap = 5;
  std::vector<float> halfCars{4.5f};  // half the length of each car it may send
  float widestHalfCar = 1.2f;
  double lastCarAt = 0;  // game time a car last came out, as seen
  engine::Ref<engine::SceneObject> newestCar;
  // Its cars that stand, each with the game time it was first seen standing.
  std::vector<std::pair<engine::Ref<engine::SceneObject>, double>> standing;
};

// The traffic lanes of one road section, and the band of the course they cover.
struct Road {
  float nearZ = 0, farZ = 0;  // lanes' edges, cars included
  std::vector<int> lanes;
};


class CourseView {
 public:
  // Reads the layout of the level now in the scene.
  void Scan(engine::SceneObject& levelRoot);
  // Looks again at what moves: new cars, hazards. Call once per frame while in play.
  void Update(double now, float dt);
  bool Ready() const { return _walker.Get() != nullptr; }

  PlayerController* Walker() const { return _walker.Get(); }
  GoalZone* Home() const { return _home.Get(); }
  engine::Camera* GameCamera() const;
  const std::vector<engine::Ref<Dog>>& Dogs() const { return _dogs; }
  const std::vector<engine::Ref<Cookie>>& Cookies() const { return _cookies; }
  const std::vector<Road>& Roads() const { return _roads; }
  const std::vector<Lane>& Lanes() const { return _lanes; }
  const std::vector<HazardTrack>& Hazards() const { return _hazards; }
  engine::Vec3 HomeCentre() const { return _homeCentre; }
  // Where the home zone begins along the course: walking past it ends the walk.
  float HomeNearZ() const { return _homeNearZ; }

  // The lanes of a road as the forecast reads them, cars and all, into `out` (reused).
  void SeeRoad(const Road& road, double now, std::vector<LaneSeen>& out) const;
  // Whether a dog waits to be picked up.
  static bool Waiting(const Dog& dog);

 private:
  // Keeps `lane.standing` up to date with its cars (the lane's children).
  void NoteStanding(Lane& lane, const std::vector<std::unique_ptr<engine::SceneObject>>& cars, double now);

  engine::Ref<PlayerController> _walker;
  engine::Ref<GoalZone> _home;
  engine::Vec3 _homeCentre;
  float _homeNearZ = 1e9f;
  std::vector<engine::Ref<Dog>> _dogs;
  std::vector<engine::Ref<Cookie>> _cookies;
  std::vector<Lane> _lanes;
  std::vector<Road> _roads;
  std::vector<HazardTrack> _hazards;
  std::vector<std::pair<engine::Ref<engine::SceneObject>, double>> _standingScratch;
};

}  // namespace bot
