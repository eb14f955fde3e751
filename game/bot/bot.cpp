#include "game/bot/bot.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/time.hpp"
#include "engine/render/camera.hpp"
#include "framework/core/service_locator.hpp"
#include "framework/levels/prefab_level_loader_system.hpp"
#include "game/bot/level_runs.hpp"
#include "game/dogs/dog.hpp"
#include "game/dogs/steering_follow_point.hpp"
#include "game/player/player_controller.hpp"
#include "game/rules/game_system.hpp"
#include "game/rules/goal_zone.hpp"

namespace bot {
namespace {
constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kArrived = 0.3f;
// Between the walker and the first lane's edge while waiting: dogs crowding round a walker that
// stands come up to a dog's length past it.
constexpr float kKerbGap = 2.0f;
constexpr float kLineUp = 3.0f;        // straight walk to the kerb, so the chain falls in behind
constexpr float kSettleTime = 0.8f;    // standing at the kerb before judging the traffic
// A walker steered somewhere that has not come this far in this many seconds is held by
// something solid and steps aside for a while.
constexpr float kProgress = 0.3f;
constexpr float kStuckAfter = 1.0f;
constexpr float kSidestepTime = 0.6f;
// The chance of meeting a car not yet out that a crossing takes, at first and more each second
// waited. The forecast's chance is a careful one: over a thousand levels' crossings it foresaw
// about three times the meetings there were (its margins, the widest car for every car), so a
// chance that looks big is taken at once.
constexpr float kRiskAtFirst = 0.4f;
constexpr float kRiskGrowth = 0.05f;
// Seconds at a kerb that a crossing waits for the park's hazards just past the road as well.
constexpr float kHazardPatience = 30.0f;
// Below this much of the level's time left for each road still to cross, the risk taken grows
// faster in proportion: waiting out a busy road then costs the dogs further on.
constexpr float kTimePerRoad = 60.0f;
// The time a level should take at most; past it the bot hurries over every road left. The game
// has no clock: the run gives up on a level only much later (LevelRuns::kLevelCap).
constexpr double kPace = 180;
constexpr float kPickReach = 0.5f;     // a pick-up is reached this far beyond the edge of the view
// Seconds without getting nearer before a target is dropped: long enough to wait out a hazard
// going by between the walker and the dog.
constexpr float kTargetPatience = 6.0f;
constexpr float kCrossLimit = 3.5f;    // crossings stay this near the middle of the course
constexpr float kFallenBelow = -1.0f;  // a dog this far below the ground has fallen off the course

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
  _levelStart = engine::Time::TimeSinceStart();
  _view.Scan(root);
  _phase = Phase::Collect;
  _road = 0;
  _trouble.clear();
  _lostSeen = 0;
  _runAway.clear();
  _target = nullptr;
  _givenUp.clear();
  _goingBack = false;
  _tookChainHomeFirst = false;
  _bringingChainIn = false;
  _lineUpAgain = false;
  _levelOpen = false;
  _trail.Clear();
  _edges.Reset();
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
  // At a kerb and on a road no hazard holds the walker back: a hold seen is left from the walk there.
  const bool parkSteering = _phase != Phase::Wait && _phase != Phase::Cross;
  if (parkSteering && _hazards.Held()) return "held back by a hazard near z=" + Number(_hazards.HeldNearZ()) + ", walker at z=" + Number(at.z);
  // Only a wait still going on is told: one that ended in a crossing is not why a level went wrong.
  if (_phase == Phase::Wait && engine::Time::TimeSinceStart() - _waitingSince > kGiveUpWaiting) {
    const Road& road = _view.Roads()[static_cast<size_t>(_road)];
    return "no gap on road at z=" + Number(0.5f * (road.nearZ + road.farZ)) + " for " +
           std::to_string(static_cast<int>(_chain.size()) - 1) + " dogs";
  }
  static const char* const kPhases[] = {"collecting", "walking to the kerb", "waiting at the kerb", "crossing", "going home"};
  std::string doing = std::string("still ") + kPhases[static_cast<int>(_phase)] + " at z=" + Number(at.z);
  if (const engine::SceneObject* target = _target.Get())
    doing += ", heading for " + target->Name() + " at z=" + Number(target->transform().Position().z);
  return OutOfReach() + doing;
}

std::string Bot::OutOfReach() const {
  // Dogs the level needs that no player can fetch: pushed past the view's edges, where the
  // walker cannot follow, or off the course.
  const Sides sides = _edges.Last();
  int within = static_cast<int>(_chain.size()) - 1, beyond = 0;
  for (const auto& ref : _view.Dogs())
    if (const Dog* dog = ref.Get(); dog && CourseView::Waiting(*dog)) {
      const engine::Vec3 p = dog->transform().Position();
      const bool out = p.x < sides.left - kPickReach || p.x > sides.right + kPickReach || p.y < kFallenBelow;
      ++(out ? beyond : within);
    }
  const int needed = StillNeeded();
  if (beyond == 0 || within >= needed) return "";
  return "only " + std::to_string(within) + " dogs within reach for the " + std::to_string(needed) + " still needed (" +
         std::to_string(beyond) + " out of reach, beyond the view's edges or off the course); ";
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
    Dog* dog = ref.Get();
    // A dog that ran away for good is gone from the scene in the end.
    if (!dog || dog->State() == Dog::DogState::Death) ++lost;
    // Where it was hit: a dog that ran away goes on running for a while, so the place is read in
    // the frame it is first seen gone, and only then.
    if (dog && dog->State() == Dog::DogState::Death &&
        std::none_of(_runAway.begin(), _runAway.end(), [dog](const engine::Ref<Dog>& d) { return d.Get() == dog; })) {
      _runAway.emplace_back(dog);
      _lastLossZ = dog->transform().Position().z;
    }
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

int Bot::StretchOf(float z) const {
  int stretch = 0;
  for (const Road& road : _view.Roads())
    if (z > road.farZ) ++stretch;
  return stretch;
}

bool Bot::GivenUp(const engine::SceneObject& object) const {
  for (const auto& skipped : _givenUp)
    if (skipped.Get() == &object) return true;
  return false;
}

void Bot::CountWaiting() {
  _waitingScratch.assign(_view.Roads().size() + 1, 0);
  const float homeEdge = _view.HomeNearZ();
  for (const auto& ref : _view.Dogs())
    if (const Dog* dog = ref.Get(); dog && CourseView::Waiting(*dog) && !GivenUp(dog->sceneObject())) {
      const engine::Vec3 p = dog->transform().Position();
      if (p.z < homeEdge - 0.6f) ++_waitingScratch[static_cast<size_t>(StretchOf(p.z))];
    }
}

int Bot::StillNeeded() const {
  const GoalZone* home = _view.Home();
  return home ? home->MinimumDogsToWin() - home->SavedDogs() : 0;
}

bool Bot::WantsMoreDogs(int stretch) {
  CountWaiting();
  const int chained = static_cast<int>(_chain.size()) - 1;
  return chained < _plan.ChainLeaving(_waitingScratch, stretch, StillNeeded());
}

bool Bot::GoBack() {
  // Alone, the walker fears neither cars nor hazards: it walks straight back to the dog waiting
  // farthest back in the stretch, and the dogs are taken from there on the way forward, the way
  // the chain is kept clear of hazards.
  const engine::Vec3 at = _view.Walker()->transform().Position();
  if (_chain.size() > 1) {
    // A dog met on the way joined: the walker goes on from where it is, rather than lead that
    // dog back over a road without a look at the traffic. Dogs still waiting behind make up
    // another trip.
    _goingBack = false;
    _road = std::max(_road, StretchOf(at.z));
    return false;
  }
  Dog* rearmost = nullptr;
  for (const auto& ref : _view.Dogs())
    if (Dog* dog = ref.Get(); dog && CourseView::Waiting(*dog) && !GivenUp(dog->sceneObject()) &&
                              StretchOf(dog->transform().Position().z) == _road &&
                              (!rearmost || dog->transform().Position().z < rearmost->transform().Position().z))
      rearmost = dog;
  if (!rearmost) {
    // None left here to take (given up, or gone): on back to an earlier stretch where dogs
    // still wait, or else forward from where the walker stands.
    CountWaiting();
    const int back = _plan.GoBackTo(_waitingScratch, _road, StillNeeded());
    if (back >= 0) {
      _road = back;
      return GoBack();
    }
    _goingBack = false;
    _road = std::max(_road, StretchOf(at.z));
    return false;
  }
  const engine::Vec3 p = rearmost->transform().Position();
  if (!StillPatient(rearmost->sceneObject(), FlatDistance(p, at))) return GoBack();
  SteerTowards(p, false);
  return true;
}

bool Bot::StillPatient(engine::SceneObject& object, float distance) {
  const double now = engine::Time::TimeSinceStart();
  if (&object != _target.Get()) {
    _target = &object;
    _targetSince = now;
    _targetBest = distance;
  } else if (distance < _targetBest - 0.2f) {
    _targetBest = distance;
    _targetSince = now;
  } else if (now - _targetSince > kTargetPatience) {
    _givenUp.emplace_back(&object);
    _target = nullptr;
    return false;
  }
  return true;
}

bool Bot::NextTarget(int stretch, engine::Vec3& target) {
  const engine::Vec3 at = _view.Walker()->transform().Position();
  const float homeEdge = _view.HomeNearZ();
  engine::SceneObject* best = nullptr;
  float bestDistance = kInfinity;
  const Sides sides = VisibleSides();
  // Dogs only: a step aside for a cookie costs the goal time and the chain risk, so cookies are
  // taken where the walker goes anyway.
  if (WantsMoreDogs(stretch))
    for (const auto& ref : _view.Dogs()) {
      Dog* dog = ref.Get();
      if (!dog || !CourseView::Waiting(*dog)) continue;
      const engine::Vec3 p = dog->transform().Position();
      if (!InStretch(p.z, stretch) || p.z > homeEdge - 0.6f) continue;
      // Out of reach beyond the edge of the view.
      if (p.x < sides.left - kPickReach || p.x > sides.right + kPickReach) continue;
      if (GivenUp(dog->sceneObject())) continue;
      const float d = FlatDistance(p, at);
      if (d < bestDistance) {
        bestDistance = d;
        best = &dog->sceneObject();
      }
    }
  if (!best) {
    _target = nullptr;
    return false;
  }
  if (!StillPatient(*best, bestDistance)) return NextTarget(stretch, target);
  target = best->transform().Position();
  return true;
}

void Bot::SteerWorld(engine::Vec3 direction) {
  direction = Flat(direction);
  _walking = direction.Length() >= 1e-4f;
  if (!_walking) {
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

Sides Bot::VisibleSides() {
  return _edges.Around(_view.Walker()->transform().Position(), engine::Time::TimeSinceStart());
}

void Bot::SteerTowards(const engine::Vec3& goal, bool avoidHazards) {
  // Walking into something solid on the way (a bush, a tree, a fence post), whatever it walks
  // to: a few steps aside first. Standing on purpose, for a hazard, is no sign of it.
  const double now = engine::Time::TimeSinceStart();
  const engine::Vec3 at = _view.Walker()->transform().Position();
  if (now < _sidestepUntil) {
    SteerWorld({_sidestep, 0, 0});
    return;
  }
  if (FlatDistance(at, _progressAt) > kProgress || !_walking || FlatDistance(at, goal) < kArrived) {
    _progressAt = at;
    _progressSince = now;
  } else if (now - _progressSince > kStuckAfter && !_hazards.Held()) {
    _sidestep = std::fabs(goal.x - at.x) > 0.5f ? (goal.x > at.x ? 1.0f : -1.0f) : (at.x > 0 ? -1.0f : 1.0f);
    _sidestepUntil = now + kSidestepTime;
    _progressSince = now;
    SteerWorld({_sidestep, 0, 0});
    return;
  }
  if (avoidHazards) {
    // Short of the next road's kerb the chain is not walked straight off a hazard's way.
    const auto& roads = _view.Roads();
    const float kerbZ =
        _road < static_cast<int>(roads.size()) ? roads[static_cast<size_t>(_road)].nearZ - kKerbGap - 0.5f : kInfinity;
    SteerWorld(_hazards.Steer(goal, _target.Get() != nullptr, _chain, kerbZ));
    return;
  }
  engine::Vec3 want = Flat(goal - _view.Walker()->transform().Position());
  const float distance = want.Length();
  if (distance < 0.05f) {
    SteerWorld({});
    return;
  }
  _hazards.Ignore();
  SteerWorld(want / distance);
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
      if (_goingBack && GoBack()) return;
      if (_road == static_cast<int>(roads.size()) && _chain.size() > 1 && !_tookChainHomeFirst) {
        // Over the last road the chain is walked home first: turning about the last park for
        // its dogs with a long chain behind would sweep it over the hazards' ways again and
        // again. Its dogs are fetched alone after, the way any left behind are.
        _tookChainHomeFirst = true;
        _bringingChainIn = true;
        _phase = Phase::Home;
        return Walk(now);
      }
      if (NextTarget(_road, target)) {
        SteerTowards(target, true);
        return;
      }
      if (_road >= static_cast<int>(roads.size())) {
        _phase = Phase::Home;
        return Walk(now);
      }
      _phase = Phase::Approach;
      _progressAt = at;
      _progressSince = now;
      _sidestepUntil = 0;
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
      if (_lineUpAgain) {
        if (FlatDistance(at, {_crossX, 0, lineUpZ}) > kArrived) {
          SteerTowards({_crossX, 0, lineUpZ}, true);
          return;
        }
        _lineUpAgain = false;
      }
      if (at.z > kerbZ + 0.3f) {
        // Past the kerb (a dog or a hazard took it there): back to it first.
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
      // The longer it has waited, the bigger the chance of a car still to come it takes: the
      // level's time runs out too, and the faster the less of it is left for the roads ahead.
      const float timeLeft = static_cast<float>(kPace - (now - _levelStart));
      const float perRoad = std::max(timeLeft, 1.0f) / static_cast<float>(roads.size() - static_cast<size_t>(_road));
      const float hurry = std::max(1.0f, kTimePerRoad / perRoad);
      CrossingPlan plan;
      plan.risk = kRiskAtFirst + kRiskGrowth * static_cast<float>(now - _waitingSince) * hurry;
      const Verdict verdict = JudgeCrossing(_laneScratch, _chain, plan);
      if (!verdict.clear && std::fabs(verdict.behindParked) <= kCrossLimit && std::fabs(verdict.behindParked - _crossX) > 0.25f) {
        // A car held there for good stands across the way over: the chain crosses behind it,
        // lined up afresh there.
        _crossX = verdict.behindParked;
        _lineUpAgain = true;
        _phase = Phase::Approach;
        return Walk(now);
      }
      // The park's hazards just past the road are judged with it, for a while.
      if (verdict.clear && (now - _waitingSince > kHazardPatience || _hazards.ClearToCross(_chain, road.farZ))) {
        _phase = Phase::Cross;
        return Walk(now);
      }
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
    case Phase::Home: {
      if (_bringingChainIn) {
        if (_chain.size() > 1) {
          SteerTowards(_view.HomeCentre(), true);
          return;
        }
        _bringingChainIn = false;
        _goingBack = true;
        _phase = Phase::Collect;
        return Walk(now);
      }
      if (NextTarget(_road, target)) {
        SteerTowards(target, true);
        return;
      }
      // Short of the goal: the chain is brought in first, then the walker goes back alone for
      // dogs waiting behind (scared back to their spots, or left there by the plan).
      const GoalZone* home = _view.Home();
      const int chained = static_cast<int>(_chain.size()) - 1;
      if (home && chained == 0 && home->SavedDogs() < home->MinimumDogsToWin()) {
        CountWaiting();
        int back = _plan.GoBackTo(_waitingScratch, _road, StillNeeded());
        if (back < 0 && !_givenUp.empty()) {
          // Only dogs given up on are left: standing at home short of the goal never wins, and
          // alone the walker may reach them now.
          _givenUp.clear();
          CountWaiting();
          back = _plan.GoBackTo(_waitingScratch, _road, StillNeeded());
        }
        if (back >= 0) {
          // A dog given up on may be reached now that the chain is not in the way.
          _givenUp.clear();
          _road = back;
          _goingBack = true;
          _phase = Phase::Collect;
          return Walk(now);
        }
      }
      SteerTowards(_view.HomeCentre(), true);
      return;
    }
  }
}

}  // namespace bot
