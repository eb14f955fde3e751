/*
 * Turns the level's scene into the plain numbers the bot plans with: roads made of lanes, the cars
 * on them, dogs, cookies, hazards and the home zone. Scan rebuilds the whole picture from the
 * level root and must run before the other steps mean anything. Update then notes, frame by frame,
 * when a new car came out and which cars stand, and moves the hazard tracks on. SeeRoad joins
 * those notes with the cars' current places into the forecast's input, so its gaps and parked
 * flags are only as fresh as the last Update.
 */
#include "game/bot/course_view.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/render/camera.hpp"
#include "engine/tween/path_follower.hpp"
#include "framework/core/service_locator.hpp"
#include "game/dogs/dog.hpp"
#include "game/dogs/steering_follow_point.hpp"
#include "game/player/player_controller.hpp"
#include "game/rules/game_system.hpp"
#include "game/rules/goal_zone.hpp"
#include "game/rules/level_section.hpp"
#include "game/world/cookie.hpp"
#include "game/world/moving_spawner.hpp"
#include "game/world/obstacle.hpp"
#include "game/world/obstacle_mover.hpp"

namespace bot {
namespace {
// Half the widest car there is, across its lane: the band of the course a road covers.
constexpr float kLaneHalfWidth = 1.2f;
// A car seen standing this long is held by something that stays in front of it (a dog sitting
// on the road, a car held so): longer than a chain takes to cross in front of it or a scared dog
// to run off, after which a touch lets a car go within ObstacleRules::PauseOnTouch.
constexpr double kParkedAfter = 10;
}  // namespace

// An idle dog still counts as taken when its follow point hangs on a parent object; one without a
// follow point, or with a loose one, waits.
bool CourseView::Waiting(const Dog& dog) {
  if (!dog.IsAlive() || dog.State() != Dog::DogState::Idle) return false;
  const SteeringFollowPoint* link = dog.FollowPoint();
  return !link || !link->parentObject;
}

engine::Camera* CourseView::GameCamera() const {
  auto* game = Tessel::ServiceLocator::GetSystem<GameSystem>();
  engine::Camera* camera = game ? game->MainCamera() : nullptr;
  return camera ? camera : engine::Camera::Main();
}

void CourseView::Scan(engine::SceneObject& levelRoot) {
  _walker = levelRoot.GetComponentInChildren<PlayerController>();
  engine::SceneObject* zone = engine::SceneObject::FindWithTag("GoalZone");
  _home = zone ? zone->GetComponent<GoalZone>() : nullptr;
  _homeCentre = zone ? zone->transform().Position() : engine::Vec3{};
  // The zone's own position serves as both centre and near edge unless a box collider below gives
  // the real ones.
  _homeNearZ = _homeCentre.z;
  if (zone)
    if (auto* box = zone->GetComponent<engine::BoxCollider>()) {
      _homeCentre = box->WorldBounds().center;
      _homeNearZ = box->WorldBounds().Min().z;
    }
  _dogs.clear();
  for (Dog* dog : levelRoot.GetComponentsInChildren<Dog>()) _dogs.emplace_back(dog);
  _cookies.clear();
  for (Cookie* cookie : levelRoot.GetComponentsInChildren<Cookie>()) _cookies.emplace_back(cookie);
  _hazards.clear();
  for (Obstacle* obstacle : levelRoot.GetComponentsInChildren<Obstacle>()) {
    HazardTrack track;
    if (obstacle->obstacleType == ObstacleType::Kill && track.See(*obstacle)) _hazards.push_back(std::move(track));
  }

  _lanes.clear();
  _roads.clear();
  const double now = engine::Time::TimeSinceStart();
  // Runs parallel to _roads: the section at index i owns the road at index i. That holds only
  // until the sort at the end, so all grouping must be done before it.
  std::vector<const LevelSection*> sections;
  for (MovingSpawner* spawner : levelRoot.GetComponentsInChildren<MovingSpawner>()) {
    Lane lane;
    lane.spawner = spawner;
    const engine::Vec3 p = spawner->transform().Position();
    lane.z = p.z;
    lane.startX = p.x;
    lane.direction = spawner->direction == Moves::Direction::Left ? -1.0f : 1.0f;
    lane.speed = spawner->Speed();
    lane.minGap = spawner->MinTime();
    lane.maxGap = spawner->MaxTime();
    // The sizes of the cars the lane sends, which a player soon learns by watching it.
    std::vector<float> lengths;
    float widest = 0;
    for (const auto& ref : spawner->Prefabs())
      if (const ObstacleMover* car = ref.Get())
        if (const auto* box = car->GetComponent<engine::BoxCollider>()) {
          const engine::Vec3 scale = car->transform().LocalScale();
          // A car's length lies along its own z. A box 6 long at scale 1.5 gives a half length of
          // 4.5.
          lengths.push_back(0.5f * box->size.z * scale.z);
          widest = std::max(widest, 0.5f * box->size.x * scale.x);
        }
    // With no measurable car the lane keeps the default sizes from Lane.
    if (!lengths.empty()) {
      lane.halfCars = std::move(lengths);
      lane.widestHalfCar = widest;
    }
    // A lane's first car comes no sooner than its shortest gap after the level came in.
    lane.lastCarAt = now;
    // Spawners without a section all yield null here and so share one road.
    const LevelSection* section = spawner->GetComponentInParent<LevelSection>();
    auto it = std::find(sections.begin(), sections.end(), section);
    if (it == sections.end()) {
      sections.push_back(section);
      _roads.emplace_back();
      // The push may have moved the vector's storage, so the iterator is taken afresh.
      it = sections.end() - 1;
    }
    Road& road = _roads[static_cast<size_t>(it - sections.begin())];
    // The size before the push below is the index this lane is about to get.
    road.lanes.push_back(static_cast<int>(_lanes.size()));
    _lanes.push_back(lane);
  }
  for (Road& road : _roads) {
    // Inverted limits, so the first lane sets both. Lanes at z 10 and 13 give a band from 8.8 to
    // 14.2.
    road.nearZ = 1e9f;
    road.farZ = -1e9f;
    for (int i : road.lanes) {
      road.nearZ = std::min(road.nearZ, _lanes[static_cast<size_t>(i)].z - kLaneHalfWidth);
      road.farZ = std::max(road.farZ, _lanes[static_cast<size_t>(i)].z + kLaneHalfWidth);
    }
  }
  // Puts the roads in the order the walker meets them, so a road's index tells its place along the
  // course. Lane indices stay valid because _lanes itself is not reordered.
  std::sort(_roads.begin(), _roads.end(), [](const Road& a, const Road& b) { return a.nearZ < b.nearZ; });
}

void CourseView::Update(double now, float dt) {
  for (Lane& lane : _lanes) {
    MovingSpawner* spawner = lane.spawner.Get();
    if (!spawner) continue;
    const auto& cars = spawner->sceneObject().Children();
    // Which cars stand, looked at only while the lane's traffic is held up: a stopped car
    // holds its lane's start.
    if (spawner->IsPaused() || !lane.standing.empty()) NoteStanding(lane, cars, now);
    if (cars.empty()) continue;
    // Relies on a new car being added as the last child of its spawner.
    engine::SceneObject* newest = cars.back().get();
    if (newest != lane.newestCar.Get()) {
      lane.newestCar = newest;
      lane.lastCarAt = now;
    }
  }
  for (HazardTrack& hazard : _hazards) hazard.Update(dt);
}

// Rebuilds the list from the cars paused now. A car that moves again drops out, so its next stop
// is timed from zero.
void CourseView::NoteStanding(Lane& lane, const std::vector<std::unique_ptr<engine::SceneObject>>& cars, double now) {
  _standingScratch.clear();
  for (const auto& car : cars) {
    const ObstacleMover* mover = car->GetComponent<ObstacleMover>();
    if (!mover || !mover->IsPaused()) continue;
    double since = now;
    // A car already on the list keeps the time it was first seen standing.
    for (const auto& [seen, at] : lane.standing)
      if (seen.Get() == car.get()) since = at;
    _standingScratch.emplace_back(car.get(), since);
  }
  // Swapping hands the old list's storage to the scratch, which the next call clears and reuses.
  lane.standing.swap(_standingScratch);
}

void CourseView::SeeRoad(const Road& road, double now, std::vector<LaneSeen>& out) const {
  // Entries left from an earlier call are reused, so every field has to be written again, and the
  // cars cleared even when the spawner is gone.
  out.resize(road.lanes.size());
  for (size_t i = 0; i < road.lanes.size(); ++i) {
    const Lane& lane = _lanes[static_cast<size_t>(road.lanes[i])];
    LaneSeen& seen = out[i];
    seen.z = lane.z;
    seen.direction = lane.direction;
    seen.speed = lane.speed;
    seen.startX = lane.startX;
    seen.minGap = lane.minGap;
    seen.maxGap = lane.maxGap;
    seen.unseenHalfLengths = lane.halfCars;
    seen.unseenHalfWidth = lane.widestHalfCar;
    const float since = static_cast<float>(now - lane.lastCarAt);
    // With gaps of 3 to 7 and a car 1 second ago, the next is due in 2 to 6 seconds; after 5
    // seconds, in 0 to 2. Past the longest gap both stay at 0.
    seen.nextCarFrom = std::max(0.0f, lane.minGap - since);
    seen.nextCarTo = std::max(0.0f, lane.maxGap - since);
    seen.cars.clear();
    const MovingSpawner* spawner = lane.spawner.Get();
    if (!spawner) continue;
    for (const auto& car : spawner->sceneObject().Children()) {
      if (!car->ActiveInHierarchy()) continue;
      CarSeen c;
      c.x = car->transform().Position().x;
      // Noted standing at 100, a car counts as parked only after 110. The names here hide the
      // outer seen and since.
      for (const auto& [seen, since] : lane.standing)
        if (seen.Get() == car.get()) c.parked = now - since > kParkedAfter;
      if (auto* box = car->GetComponent<engine::BoxCollider>()) {
        const engine::Bounds b = box->WorldBounds();
        c.x = b.center.x;
        // Cars drive along x, so in world bounds x is the length and z the width, unlike the
        // prefab's own box in Scan.
        c.halfLength = b.extents.x;
        c.halfWidth = b.extents.z;
      }
      seen.cars.push_back(c);
    }
  }
}

}  // namespace bot
