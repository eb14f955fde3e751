#include "game/bot/bot.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/layers.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/physics_world.hpp"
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
#include "game/world/obstacle_rules.hpp"

namespace bot {
namespace {
constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kArrived = 0.3f;
// Between the walker and the first lane's edge while waiting: dogs crowding round a walker that
// stands come up to a dog's length past it.
constexpr float kKerbGap = 2.0f;
constexpr float kLineUp = 3.0f;        // straight walk to the kerb, so the chain falls in behind
constexpr float kSettleTime = 0.8f;    // standing at the kerb before judging the traffic
constexpr float kHazardSafe = 0.7f;    // room kept between a hazard and a dog (or the walker)
constexpr float kDogHalfSize = 0.45f;  // half a dog's length, whichever way it faces
constexpr float kHazardBand = 2.5f;    // a hazard's track this near the chain is looked at
constexpr float kRingMargin = 2.0f;    // how wide a ring hazard is passed
constexpr float kLineApproach = 2.0f;  // where the walker waits before a to-and-fro hazard's way
constexpr float kSideRoom = 0.6f;      // kept from the edge of the view
constexpr float kWalkerSpeed = 5.0f;   // the walker's pace, as seen
// A dog's place behind the one in front along the trail: standing, walking, and between.
constexpr float kDogSpacings[] = {1.2f, 2.0f, 2.8f};
constexpr float kPickReach = 0.5f;     // a pick-up is reached this far beyond the edge of the view
constexpr float kTargetPatience = 4.0f;  // seconds without getting nearer before a target is dropped
constexpr float kCrossLimit = 3.5f;    // crossings stay this near the middle of the course

engine::Vec3 Flat(engine::Vec3 v) { return {v.x, 0, v.z}; }
float FlatDistance(engine::Vec3 a, engine::Vec3 b) { return Flat(a - b).Length(); }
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
  _sidesAt = -1e9;
}

void Bot::AfterFrame() {
  const double now = engine::Time::TimeSinceStart();
  const float dt = static_cast<float>(now - _lastTime);
  _lastTime = now;
  auto* loader = Tessel::ServiceLocator::GetSystem<Tessel::PrefabLevelLoaderSystem>();
  engine::SceneObject* root = loader ? loader->CurrentLevel() : nullptr;
  if (root && root != _level.Get()) StartLevel(*root);
  if (root && !_levelOpen) JudgeTheGoal();
  // Losses are looked at in every frame of a level, the one that ends it included.
  if (root && _view.Ready()) NoteLosses();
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

std::string Bot::Trouble() const {
  if (!_trouble.empty()) return _trouble;
  const PlayerController* walker = _view.Walker();
  if (!walker) return "";
  const engine::Vec3 at = walker->transform().Position();
  if (_heldByHazard) return "held back by a hazard near z=" + Number(_hazardZ) + ", walker at z=" + Number(at.z);
  static const char* const kPhases[] = {"collecting", "walking to the kerb", "waiting at the kerb", "crossing", "going home"};
  std::string doing = std::string("still ") + kPhases[static_cast<int>(_phase)] + " at z=" + Number(at.z);
  if (const engine::SceneObject* target = _target.Get())
    doing += ", heading for " + target->Name() + " at z=" + Number(target->transform().Position().z);
  return doing;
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

bool Bot::OnHazardWay(const engine::Vec3& p) const {
  for (const HazardTrack& hazard : _view.Hazards()) {
    const float x = hazard.HalfX() + kDogHalfSize + kHazardSafe, z = hazard.HalfZ() + kDogHalfSize + kHazardSafe;
    if (hazard.Alive() && p.x > hazard.LeftX() - x && p.x < hazard.RightX() + x && p.z > hazard.NearZ() - z &&
        p.z < hazard.FarZ() + z)
      return true;
  }
  return false;
}

bool Bot::NextTarget(int stretch, engine::Vec3& target) {
  const engine::Vec3 at = _view.Walker()->transform().Position();
  const float homeEdge = _view.HomeNearZ();
  engine::SceneObject* best = nullptr;
  float bestDistance = kInfinity;
  const Sides sides = VisibleSides();
  auto consider = [&](engine::SceneObject& object, float bias) {
    const engine::Vec3 p = object.transform().Position();
    if (!InStretch(p.z, stretch) || p.z > homeEdge - 0.6f) return;
    // Out of reach beyond the edge of the view.
    if (p.x < sides.left - kPickReach || p.x > sides.right + kPickReach) return;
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
  // A cookie on a hazard's way is left where it lies.
  for (const auto& ref : _view.Cookies())
    if (Cookie* cookie = ref.Get(); cookie && cookie->sceneObject().ActiveInHierarchy() && !OnHazardWay(cookie->transform().Position()))
      consider(cookie->sceneObject(), 1.5f);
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
  // `direction` and stops: the walker on that line, each dog somewhere on the trail between its
  // place in a standing chain and in a walking one.
  const engine::Vec3 walker = Flat(_view.Walker()->transform().Position());
  float clearance = kInfinity;
  for (int h = 0; h < _nearHazards; ++h) {
    const auto& seen = _hazardAt[static_cast<size_t>(h)];
    const float reachX = _hazardSize[static_cast<size_t>(h)].x + kDogHalfSize;
    const float reachZ = _hazardSize[static_cast<size_t>(h)].z + kDogHalfSize;
    // How far apart the two boxes stay, the hazard's and a dog's.
    auto gap = [&](const engine::Vec3& a, const engine::Vec3& b) {
      return std::max(std::fabs(a.x - b.x) - reachX, std::fabs(a.z - b.z) - reachZ);
    };
    for (int i = 0; i < kSamples; ++i) {
      const float t = static_cast<float>(i) * kSampleStep;
      const float walked = std::min(reach, kWalkerSpeed * t);
      const engine::Vec3& at = seen[static_cast<size_t>(i)];
      clearance = std::min(clearance, gap(at, walker + direction * walked));
      for (size_t k = 1; k < _chain.size(); ++k)
        for (float spacing : kDogSpacings) {
          const float place = static_cast<float>(k) * spacing;
          const engine::Vec3 p =
              walked >= place ? walker + direction * (walked - place) : _trail.Behind(walker, place - walked);
          clearance = std::min(clearance, gap(at, p));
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
    _hazardSize[static_cast<size_t>(_nearHazards)] = {hazard.HalfX(), 0, hazard.HalfZ()};
    auto& seen = _hazardAt[static_cast<size_t>(_nearHazards++)];
    // One that stands, stopped by a touch, moves on no sooner than the pause after it.
    const float still = hazard.Stopped() ? ObstacleRules::PauseOnTouch() : 0.0f;
    for (int i = 0; i < kSamples; ++i)
      seen[static_cast<size_t>(i)] = Flat(hazard.At(std::max(0.0f, static_cast<float>(i) * kSampleStep - still)));
  }
}

engine::Vec3 Bot::RouteAround(const engine::Vec3& from, const engine::Vec3& target) {
  // A hazard going to and fro across the way is crossed near an end of its run, where it
  // stays away longest: the walker first goes to that end's side of the view.
  for (const HazardTrack& hazard : _view.Hazards()) {
    if (!hazard.Alive() || hazard.Loops()) continue;
    const float near = hazard.NearZ() - kLineApproach, far = hazard.FarZ() + 0.5f;
    if (!(from.z < far && target.z > far)) continue;
    const Sides sides = VisibleSides();
    const float leftEnd = std::max(hazard.LeftX(), sides.left + kSideRoom);
    const float rightEnd = std::min(hazard.RightX(), sides.right - kSideRoom);
    if (rightEnd <= leftEnd) continue;
    // The end nearer the way there; the end it runs to beyond the view is the best place.
    const float mid = 0.5f * (from.x + target.x);
    const float sideX = std::fabs(mid - leftEnd) < std::fabs(mid - rightEnd) ? leftEnd : rightEnd;
    if (std::fabs(from.x - sideX) > 0.4f && from.z < near + 0.5f) return {sideX, 0, std::min(from.z, near)};
    if (std::fabs(from.x - sideX) <= 0.4f) return {sideX, 0, far + kLineApproach};
  }
  // A hazard going round in a ring is passed beside its ring, where the visible course allows.
  for (const HazardTrack& hazard : _view.Hazards()) {
    if (!hazard.Alive() || !hazard.Loops()) continue;
    const float left = hazard.LeftX() - kRingMargin, right = hazard.RightX() + kRingMargin;
    const float near = hazard.NearZ() - kRingMargin, far = hazard.FarZ() + kRingMargin;
    const bool goingUp = target.z > from.z;
    // Only a way that runs through the ring's box along the course.
    const float z0 = std::min(from.z, target.z), z1 = std::max(from.z, target.z);
    if (z1 < near || z0 > far) continue;
    const float t0 = std::clamp((near - from.z) / (target.z - from.z + 1e-6f), 0.0f, 1.0f);
    const float t1 = std::clamp((far - from.z) / (target.z - from.z + 1e-6f), 0.0f, 1.0f);
    const float xa = from.x + (target.x - from.x) * t0, xb = from.x + (target.x - from.x) * t1;
    if (std::max(xa, xb) < left || std::min(xa, xb) > right) continue;
    if (target.z > near && target.z < far && (target.x < left || target.x > right)) continue;
    const Sides sides = VisibleSides();
    const bool leftFits = left - 0.3f > sides.left, rightFits = right + 0.3f < sides.right;
    if (!leftFits && !rightFits) continue;
    const float mid = 0.5f * (from.x + target.x);
    const bool useLeft = leftFits && (!rightFits || mid - left < right - mid);
    const float sideX = useLeft ? left - 0.3f : right + 0.3f;
    if (std::fabs(from.x - sideX) > 0.4f) return {sideX, 0, std::clamp(from.z, near, far)};
    return {sideX, 0, goingUp ? far : near};
  }
  return target;
}

Bot::Sides Bot::VisibleSides() {
  // The edges of the view, where the course's invisible walls stand; looked for once a second.
  const double now = engine::Time::TimeSinceStart();
  if (now - _sidesAt < 1.0) return _sides;
  _sidesAt = now;
  const engine::Vec3 at = _view.Walker()->transform().Position() + engine::Vec3{0, 0.5f, 0};
  const engine::LayerMask walls = engine::Layers::Mask({"Boundary"});
  engine::RaycastHit hit;
  auto& physics = engine::PhysicsWorld::Get();
  _sides.left = physics.Raycast({at, {-1, 0, 0}}, hit, 60, walls, engine::QueryTriggers::Ignore) ? hit.point.x : -60;
  _sides.right = physics.Raycast({at, {1, 0, 0}}, hit, 60, walls, engine::QueryTriggers::Ignore) ? hit.point.x : 60;
  return _sides;
}

bool Bot::ChainAcrossHazardWay() const {
  // The walker is over a to-and-fro hazard's way and dogs are still on it: like a road, it is
  // walked off straight, whatever comes next, short of a road's kerb.
  const float walkerZ = _chain.empty() ? 0 : _chain[0].z;
  const auto& roads = _view.Roads();
  if (_road < static_cast<int>(roads.size()) && walkerZ > roads[static_cast<size_t>(_road)].nearZ - kKerbGap - 0.5f)
    return false;
  for (const HazardTrack& hazard : _view.Hazards()) {
    if (!hazard.Alive() || hazard.Loops()) continue;
    const float band = hazard.HalfZ() + kDogHalfSize + kHazardSafe;
    const float low = hazard.NearZ() - band, high = hazard.FarZ() + band;
    // The walker on that way itself, or over it with dogs behind still on it.
    if (walkerZ < low) continue;
    for (size_t k = 0; k < _chain.size(); ++k)
      if (_chain[k].z > low - 0.5f && _chain[k].z < high && _chain[k].x > hazard.LeftX() - 2 &&
          _chain[k].x < hazard.RightX() + 2)
        return true;
  }
  return false;
}

void Bot::SteerTowards(const engine::Vec3& goal, bool avoidHazards) {
  if (avoidHazards && ChainAcrossHazardWay()) {
    _heldByHazard = false;
    SteerWorld({0, 0, 1});
    return;
  }
  const engine::Vec3 target = avoidHazards ? RouteAround(_view.Walker()->transform().Position(), goal) : goal;
  engine::Vec3 want = Flat(target - _view.Walker()->transform().Position());
  const float distance = want.Length();
  if (distance < 0.05f) {
    SteerWorld({});
    return;
  }
  want = want / distance;
  if (avoidHazards) ForeseeHazards();
  _heldByHazard = false;
  if (!avoidHazards || _nearHazards == 0) {
    SteerWorld(want);
    return;
  }
  // Judged as if the walker went on past the target by the chain's walking length: it does not
  // stop there for long, and a chain stopped across a hazard's way would never look safe.
  const float chainLength = kDogSpacings[2] * static_cast<float>(_chain.size() > 0 ? _chain.size() - 1 : 0);
  float bestClearance = HazardClearance(want, distance + chainLength);
  if (bestClearance >= kHazardSafe) {
    SteerWorld(want);
    return;
  }
  _heldByHazard = true;
  _hazardZ = _hazardAt[0][0].z;
  // Something that hurts dogs would come too near: stand while that keeps the chain clearer.
  // (Stepping aside or back was tried: the chain, which follows the trail, swings across the
  // hazard's way behind the walker.)
  engine::Vec3 best = want;
  if (HazardClearance({}, 0) > bestClearance) best = {};
  SteerWorld(best);
}

void Bot::Walk(double now) {
  PlayerController* walker = _view.Walker();
  if (!walker->IsAlive()) return;
  ReadChain();
  _trail.Add(walker->transform().Position());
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
      const float lineUpZ = kerbZ - kLineUp;
      if (at.z > kerbZ + 0.3f) {
        // Past the kerb (a cookie or a hazard took it there): back to it first.
        SteerTowards({at.x, 0, kerbZ}, false);
        return;
      }
      if (at.z < lineUpZ - 0.3f) {
        SteerTowards({_crossX, 0, lineUpZ}, true);
        return;
      }
      if (std::fabs(at.x - _crossX) > 0.25f) {
        SteerTowards({_crossX, 0, at.z}, true);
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
      const Road& road = roads[static_cast<size_t>(_road)];
      SteerWorld({});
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
