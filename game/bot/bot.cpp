#include "game/bot/bot.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/render/camera.hpp"
#include "framework/core/service_locator.hpp"
#include "framework/levels/prefab_level_loader_system.hpp"
#include "game/dogs/dog.hpp"
#include "game/dogs/steering_follow_point.hpp"
#include "game/player/player_controller.hpp"
#include "game/rules/game_system.hpp"
#include "game/rules/goal_zone.hpp"
#include "game/world/cookie.hpp"
#include "game/world/obstacle.hpp"

namespace bot {
namespace {
constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kArrived = 0.3f;
constexpr float kKerbGap = 1.0f;       // between the walker and the first lane's edge while waiting
constexpr float kLineUp = 3.0f;        // straight walk to the kerb, so the chain falls in behind
constexpr float kSettleTime = 0.8f;    // standing at the kerb before judging the traffic
constexpr float kHazardSafe = 2.0f;    // centre to centre, a hazard and a dog: a dog's length to spare
constexpr float kHazardBand = 2.5f;    // a hazard's track this near the chain is looked at
constexpr float kSidestep = 3.0f;      // how far a step aside goes, in the forecast
constexpr float kWalkerSpeed = 5.0f;   // the walker's pace, as seen
constexpr float kDogSpacing = 1.6f;    // a dog's place behind the one in front, along the trail
constexpr float kTargetPatience = 4.0f;  // seconds without getting nearer before a target is dropped
constexpr float kCrossLimit = 3.5f;    // crossings stay this near the middle of the course

engine::Vec3 Flat(engine::Vec3 v) { return {v.x, 0, v.z}; }
float FlatDistance(engine::Vec3 a, engine::Vec3 b) { return Flat(a - b).Length(); }
engine::Vec3 Rotated(engine::Vec3 v, float degrees) {
  const float r = degrees * 3.14159265f / 180.0f, c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.z * s, 0, v.x * s + v.z * c};
}
std::string Number(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", static_cast<double>(v));
  return text;
}
}  // namespace

Bot::Bot(engine::InputModule& input) : _touch(input) {}

void Bot::StartLevel(engine::SceneObject& root) {
  _level = &root;
  _view.Scan(root);
  _phase = Phase::Collect;
  _road = 0;
  _trouble.clear();
  _lostSeen = 0;
  _target = nullptr;
  _givenUp.clear();
  _levelOpen = false;
  _trail.Clear();
}

void Bot::AfterFrame() {
  const double now = engine::Time::TimeSinceStart();
  const float dt = static_cast<float>(now - _lastTime);
  _lastTime = now;
  auto* loader = Tessel::ServiceLocator::GetSystem<Tessel::PrefabLevelLoaderSystem>();
  engine::SceneObject* root = loader ? loader->CurrentLevel() : nullptr;
  if (root && root != _level.Get()) StartLevel(*root);
  if (root && !_levelOpen) JudgeTheGoal();
  if (_screens.AfterFrame(_touch, engine::Time::UnscaledTime())) return;
  auto* game = Tessel::ServiceLocator::GetSystem<GameSystem>();
  if (!root || !game || !game->IsInGame() || game->IsPaused() || !_view.Ready()) {
    _touch.Lift();
    return;
  }
  _levelOpen = true;
  _view.Update(now, dt);
  Walk(now);
}

void Bot::JudgeTheGoal() {
  // What the goal popup says against what the course holds; the number is drawn as the level
  // opens, so it is read again until the walk begins.
  const int needed = _view.Home() ? _view.Home()->MinimumDogsToWin() : 0;
  const int dogs = static_cast<int>(_view.Dogs().size());
  if (dogs < needed)
    _trouble = "only " + std::to_string(dogs) + " dogs on the course, " + std::to_string(needed) + " needed";
  else
    _trouble.clear();
}

void Bot::ReadChain() {
  _chain.clear();
  const PlayerController* walker = _view.Walker();
  for (const auto& link : walker->FollowPoints())
    if (const SteeringFollowPoint* l = link.Get()) {
      const engine::Vec3 p = l->transform().Position();
      _chain.push_back({p.x, p.z});
    }
}

void Bot::NoteLosses() {
  int lost = 0;
  for (const auto& ref : _view.Dogs()) {
    const Dog* dog = ref.Get();
    // A dog that ran away for good is gone from the scene in the end.
    if (!dog || dog->State() == Dog::DogState::Death) ++lost;
    if (dog && dog->State() == Dog::DogState::Death) _lastLossZ = dog->transform().Position().z;
  }
  if (lost <= _lostSeen) return;
  _lostSeen = lost;
  const int needed = _view.Home() ? _view.Home()->MinimumDogsToWin() : 0;
  const int left = static_cast<int>(_view.Dogs().size()) - lost;
  if (left < needed)
    _trouble = std::to_string(lost) + " dogs ran away (the last hit near z=" + Number(_lastLossZ) + "), " +
               std::to_string(left) + " left, " + std::to_string(needed) + " needed";
}

bool Bot::InStretch(float z, int stretch) const {
  const auto& roads = _view.Roads();
  const float low = stretch <= 0 ? -kInfinity : roads[static_cast<size_t>(stretch - 1)].farZ + 0.3f;
  const float high = stretch < static_cast<int>(roads.size()) ? roads[static_cast<size_t>(stretch)].nearZ - 0.3f : kInfinity;
  return z > low && z < high;
}

bool Bot::NextTarget(int stretch, engine::Vec3& target) {
  const engine::Vec3 at = _view.Walker()->transform().Position();
  const float homeEdge = _view.HomeNearZ();
  engine::SceneObject* best = nullptr;
  float bestDistance = kInfinity;
  auto consider = [&](engine::SceneObject& object, float bias) {
    const engine::Vec3 p = object.transform().Position();
    if (!InStretch(p.z, stretch) || p.z > homeEdge - 0.6f) return;
    for (const auto& skipped : _givenUp)
      if (skipped.Get() == &object) return;
    const float d = FlatDistance(p, at) + bias;
    if (d < bestDistance) {
      bestDistance = d;
      best = &object;
    }
  };
  for (const auto& ref : _view.Dogs())
    if (Dog* dog = ref.Get(); dog && CourseView::Waiting(*dog)) consider(dog->sceneObject(), 0);
  // Cookies a little less keenly than dogs: a long way round for one is not worth it.
  for (const auto& ref : _view.Cookies())
    if (Cookie* cookie = ref.Get(); cookie && cookie->sceneObject().ActiveInHierarchy()) consider(cookie->sceneObject(), 1.5f);
  if (!best) {
    _target = nullptr;
    return false;
  }
  const double now = engine::Time::TimeSinceStart();
  if (best != _target.Get()) {
    _target = best;
    _targetSince = now;
    _targetBest = bestDistance;
  } else if (bestDistance < _targetBest - 0.2f) {
    _targetBest = bestDistance;
    _targetSince = now;
  } else if (now - _targetSince > kTargetPatience) {
    _givenUp.emplace_back(best);
    _target = nullptr;
    return NextTarget(stretch, target);
  }
  target = best->transform().Position();
  return true;
}

void Bot::SteerWorld(engine::Vec3 direction) {
  direction = Flat(direction);
  if (direction.Length() < 1e-4f) {
    _touch.Steer({});
    return;
  }
  // The walker goes where the camera's view of the knob points, flattened onto the ground:
  // solve for the knob that gives this ground direction.
  engine::Vec3 right{1, 0, 0}, up{0, 0, 1};
  if (const engine::Camera* camera = _view.GameCamera()) {
    right = Flat(camera->transform().TransformDirection({1, 0, 0}));
    up = Flat(camera->transform().TransformDirection({0, 0, 1}));
  }
  const float det = right.x * up.z - up.x * right.z;
  if (std::fabs(det) < 1e-6f) {
    _touch.Steer({direction.x, direction.z});
    return;
  }
  const float kx = (direction.x * up.z - up.x * direction.z) / det;
  const float ky = (right.x * direction.z - direction.x * right.z) / det;
  _touch.Steer({kx, ky});
}

float Bot::HazardClearance(const engine::Vec3& direction, float reach) {
  // The chain as it will stand over the next seconds if the walker goes `reach` units along
  // `direction` and stops: the walker on that line, each dog its place behind it on the trail.
  const engine::Vec3 walker = Flat(_view.Walker()->transform().Position());
  float clearance = kInfinity;
  for (int h = 0; h < _nearHazards; ++h) {
    const auto& seen = _hazardAt[static_cast<size_t>(h)];
    for (int i = 0; i < kSamples; ++i) {
      const float t = static_cast<float>(i) * kSampleStep;
      const float walked = std::min(reach, kWalkerSpeed * t);
      const engine::Vec3& at = seen[static_cast<size_t>(i)];
      for (size_t k = 0; k < _chain.size(); ++k) {
        const float place = static_cast<float>(k) * kDogSpacing;
        const engine::Vec3 p = walked >= place ? walker + direction * (walked - place) : _trail.Behind(walker, place - walked);
        clearance = std::min(clearance, FlatDistance(at, p));
      }
    }
  }
  return clearance;
}

void Bot::ForeseeHazards() {
  // Only hazards whose track comes near the stretch the chain covers in the next seconds.
  _nearHazards = 0;
  float low = kInfinity, high = -kInfinity;
  for (const ChainMember& m : _chain) {
    low = std::min(low, m.z);
    high = std::max(high, m.z);
  }
  low -= kHazardBand;
  high += kHazardBand + kWalkerSpeed * kSampleStep * kSamples;
  for (const HazardTrack& hazard : _view.Hazards()) {
    if (!hazard.Alive() || hazard.FarZ() < low || hazard.NearZ() > high) continue;
    if (_nearHazards >= kMaxNearHazards) break;
    auto& seen = _hazardAt[static_cast<size_t>(_nearHazards++)];
    for (int i = 0; i < kSamples; ++i) seen[static_cast<size_t>(i)] = Flat(hazard.At(static_cast<float>(i) * kSampleStep));
  }
}

void Bot::SteerTowards(const engine::Vec3& target, bool avoidHazards) {
  engine::Vec3 want = Flat(target - _view.Walker()->transform().Position());
  const float distance = want.Length();
  if (distance < 0.05f) {
    SteerWorld({});
    return;
  }
  want = want / distance;
  if (avoidHazards) ForeseeHazards();
  if (!avoidHazards || _nearHazards == 0) {
    SteerWorld(want);
    return;
  }
  float bestClearance = HazardClearance(want, distance);
  if (bestClearance >= kHazardSafe) {
    SteerWorld(want);
    return;
  }
  // Something that hurts dogs would come too near: stand, or step aside, whichever keeps the
  // chain clearest of it.
  engine::Vec3 best = want;
  const float stand = HazardClearance({}, 0);
  if (stand >= std::min(kHazardSafe, bestClearance + 0.05f)) {
    best = {};
    bestClearance = stand;
  }
  if (bestClearance < kHazardSafe) {
    const float angles[] = {45, -45, 90, -90, 135, -135, 180};
    for (float angle : angles) {
      const engine::Vec3 option = Rotated(want, angle);
      const float c = HazardClearance(option, kSidestep);
      if (c > bestClearance + 0.05f) {
        bestClearance = c;
        best = option;
      }
    }
  }
  SteerWorld(best);
}

void Bot::Walk(double now) {
  PlayerController* walker = _view.Walker();
  if (!walker->IsAlive()) return;
  ReadChain();
  _trail.Add(walker->transform().Position());
  NoteLosses();
  const engine::Vec3 at = walker->transform().Position();
  const auto& roads = _view.Roads();
  engine::Vec3 target;
  switch (_phase) {
    case Phase::Collect:
      if (NextTarget(_road, target)) {
        SteerTowards(target, true);
        return;
      }
      if (_road >= static_cast<int>(roads.size())) {
        _phase = Phase::Home;
        return Walk(now);
      }
      _phase = Phase::Approach;
      _crossX = std::clamp(at.x, -kCrossLimit, kCrossLimit);
      // A dog waiting just over the road: cross where it sits, and take it on the way.
      for (const auto& ref : _view.Dogs())
        if (const Dog* dog = ref.Get(); dog && CourseView::Waiting(*dog)) {
          const engine::Vec3 p = dog->transform().Position();
          const Road& road = roads[static_cast<size_t>(_road)];
          if (p.z > road.farZ && p.z < road.farZ + 3.5f && std::fabs(p.x) <= kCrossLimit) _crossX = p.x;
        }
      return Walk(now);
    case Phase::Approach: {
      const Road& road = roads[static_cast<size_t>(_road)];
      const float kerbZ = road.nearZ - kKerbGap;
      if (std::fabs(at.x - _crossX) > 0.25f) {
        SteerTowards({_crossX, 0, std::min(at.z, kerbZ - kLineUp)}, true);
        return;
      }
      if (at.z < kerbZ - kArrived * 0.5f) {
        SteerTowards({_crossX, 0, kerbZ}, true);
        return;
      }
      SteerWorld({});
      _phase = Phase::Wait;
      _waitingSince = now;
      return;
    }
    case Phase::Wait: {
      SteerWorld({});
      const Road& road = roads[static_cast<size_t>(_road)];
      if (now - _waitingSince < kSettleTime) return;
      _view.SeeRoad(road, now, _laneScratch);
      const Verdict verdict = JudgeCrossing(_laneScratch, _chain, CrossingPlan{});
      if (verdict.clear) {
        _phase = Phase::Cross;
        return Walk(now);
      }
      if (now - _waitingSince > kGiveUpWaiting && _trouble.empty())
        _trouble = "no gap on road at z=" + Number(0.5f * (road.nearZ + road.farZ)) + " for " +
                   std::to_string(static_cast<int>(_chain.size()) - 1) + " dogs";
      return;
    }
    case Phase::Cross: {
      const Road& road = roads[static_cast<size_t>(_road)];
      bool over = true;
      for (const ChainMember& m : _chain) over = over && m.z > road.farZ + 0.9f;
      if (!over) {
        SteerWorld({_crossX - at.x, 0, 1});
        return;
      }
      ++_road;
      _phase = Phase::Collect;
      return Walk(now);
    }
    case Phase::Home:
      if (NextTarget(_road, target)) {
        SteerTowards(target, true);
        return;
      }
      SteerTowards(_view.HomeCentre(), true);
      return;
  }
}

}  // namespace bot
