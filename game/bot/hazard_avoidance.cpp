#include "game/bot/hazard_avoidance.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/scene_object.hpp"
#include "engine/core/time.hpp"
#include "game/bot/course_view.hpp"
#include "game/bot/trail.hpp"
#include "game/bot/view_edges.hpp"
#include "game/player/player_controller.hpp"
#include "game/world/obstacle_rules.hpp"

namespace bot {
namespace {
constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kHazardSafe = 0.7f;    // room kept between a hazard and a dog (or the walker)
constexpr float kDogHalfSize = 0.45f;  // half a dog's length, whichever way it faces
constexpr float kHazardBand = 2.5f;    // a hazard's track this near the chain is looked at
constexpr float kRingMargin = 2.0f;    // how wide a ring hazard is passed
constexpr float kLineApproach = 2.0f;  // where the walker waits before a to-and-fro hazard's way
// Kept from the edge of the view where a to-and-fro hazard's way is crossed: benches, carts and
// hedges stand along the edges, and dogs following the walker close by them snag on them.
constexpr float kWayEndRoom = 1.2f;
constexpr float kWalkerSpeed = 5.0f;   // the walker's pace, as seen
constexpr float kRoomGivenUp = 0.05f;  // of kHazardSafe, per second of being held back
// A crossing's clearance below this walks a dog into the hazard's path, not past its edge: a
// crossing waits for that to change (see ClearToCross).
constexpr float kWalksIntoIt = -0.5f;
// A dog's place behind the one in front along the trail: standing, walking, and between.
constexpr float kDogSpacings[] = {1.2f, 2.0f, 2.8f};

engine::Vec3 Flat(engine::Vec3 v) { return {v.x, 0, v.z}; }
}  // namespace

bool HazardAvoidance::OnHazardWay(const engine::Vec3& p) const {
  for (const HazardTrack& hazard : _view.Hazards()) {
    const float x = hazard.HalfX() + kDogHalfSize + kHazardSafe, z = hazard.HalfZ() + kDogHalfSize + kHazardSafe;
    if (hazard.Alive() && p.x > hazard.LeftX() - x && p.x < hazard.RightX() + x && p.z > hazard.NearZ() - z &&
        p.z < hazard.FarZ() + z)
      return true;
  }
  return false;
}

float HazardAvoidance::HazardClearance(const engine::Vec3& direction, float reach, size_t chainSize) {
  // The chain as it will stand over the next seconds if the walker goes `reach` units along
  // `direction` and stops: the walker on that line, each dog somewhere on the trail between its
  // place in a standing chain and in a walking one (only the dogs count: hazards do the walker
  // no harm). Those places are the same for every hazard, and the same from one sample to the
  // next once the walker stands, so each is found once.
  const engine::Vec3 walker = Flat(_view.Walker()->transform().Position());
  const size_t perSample = (chainSize > 1 ? chainSize - 1 : 0) * std::size(kDogSpacings);
  if (perSample == 0) return kInfinity;
  _places.resize(perSample * static_cast<size_t>(_samples));
  _behind.clear();
  std::array<size_t, kMaxSamples> row{};
  float lastWalked = -1;
  size_t rows = 0;
  for (int i = 0; i < _samples; ++i) {
    const float walked = std::min(reach, kWalkerSpeed * static_cast<float>(i) * kSampleStep);
    if (walked != lastWalked) {
      lastWalked = walked;
      engine::Vec3* p = &_places[rows * perSample];
      for (size_t k = 1; k < chainSize; ++k)
        for (float spacing : kDogSpacings) {
          const float place = static_cast<float>(k) * spacing;
          if (walked >= place)
            *p = walker + direction * (walked - place);
          else
            _behind.push_back({place - walked, static_cast<size_t>(p - _places.data())});
          ++p;
        }
      ++rows;
    }
    row[static_cast<size_t>(i)] = (rows - 1) * perSample;
  }
  // The places on the trail, all in one walk along it.
  std::sort(_behind.begin(), _behind.end(), [](const BehindPlace& a, const BehindPlace& b) { return a.distance < b.distance; });
  _behindDistance.resize(_behind.size());
  _behindAt.resize(_behind.size());
  for (size_t j = 0; j < _behind.size(); ++j) _behindDistance[j] = _behind[j].distance;
  _trail.Behind(walker, _behindDistance, _behindAt);
  for (size_t j = 0; j < _behind.size(); ++j) _places[_behind[j].slot] = _behindAt[j];
  float clearance = kInfinity;
  for (int h = 0; h < _nearHazards; ++h) {
    const auto& seen = _hazardAt[static_cast<size_t>(h)];
    const float reachX = _hazardSize[static_cast<size_t>(h)].x + kDogHalfSize;
    const float reachZ = _hazardSize[static_cast<size_t>(h)].z + kDogHalfSize;
    // A stopped hazard hurts no dog until it moves on.
    for (int i = _hazardQuiet[static_cast<size_t>(h)]; i < _samples; ++i) {
      const engine::Vec3& at = seen[static_cast<size_t>(i)];
      const engine::Vec3* places = &_places[row[static_cast<size_t>(i)]];
      // How far apart the two boxes stay, the hazard's and a dog's.
      for (size_t j = 0; j < perSample; ++j)
        clearance = std::min(clearance, std::max(std::fabs(at.x - places[j].x) - reachX, std::fabs(at.z - places[j].z) - reachZ));
    }
  }
  return clearance;
}

void HazardAvoidance::ForeseeHazards(std::span<const ChainMember> chain) {
  // Only hazards whose track comes near the stretch the chain covers in the next seconds.
  float low = kInfinity, high = -kInfinity;
  for (const ChainMember& m : chain) {
    low = std::min(low, m.z);
    high = std::max(high, m.z);
  }
  ForeseeHazards(low - kHazardBand, high + kHazardBand + kWalkerSpeed * kSampleStep * kSamples, kSamples);
}

void HazardAvoidance::ForeseeHazards(float low, float high, int samples) {
  _nearHazards = 0;
  _samples = std::min(samples, kMaxSamples);
  for (const HazardTrack& hazard : _view.Hazards()) {
    if (!hazard.Alive() || hazard.FarZ() < low || hazard.NearZ() > high) continue;
    if (_nearHazards >= kMaxNearHazards) break;
    _nearTrack[static_cast<size_t>(_nearHazards)] = &hazard;
    _hazardSize[static_cast<size_t>(_nearHazards)] = {hazard.HalfX(), 0, hazard.HalfZ()};
    auto& seen = _hazardAt[static_cast<size_t>(_nearHazards++)];
    // One that stands, stopped by a touch, moves on no sooner than the pause after it.
    const float still = hazard.Stopped() ? ObstacleRules::PauseOnTouch() : 0.0f;
    _hazardQuiet[static_cast<size_t>(_nearHazards - 1)] = static_cast<int>(std::ceil(still / kSampleStep));
    for (int i = 0; i < _samples; ++i)
      seen[static_cast<size_t>(i)] = Flat(hazard.At(std::max(0.0f, static_cast<float>(i) * kSampleStep - still)));
  }
}

engine::Vec3 HazardAvoidance::RouteAround(const engine::Vec3& from, const engine::Vec3& target, bool pickUp) {
  auto sidesNow = [&] { return _edges.Around(_view.Walker()->transform().Position(), engine::Time::TimeSinceStart()); };
  // A hazard going to and fro across the way is crossed near an end of its run, where it
  // stays away longest: the walker first goes to that end's side of the view.
  for (const HazardTrack& hazard : _view.Hazards()) {
    if (!hazard.Alive() || hazard.Loops()) continue;
    const float near = hazard.NearZ() - kLineApproach, far = hazard.FarZ() + 0.5f;
    // A place to stand on that way is no place to stand: the chain is taken over it instead.
    const float band = hazard.HalfZ() + kDogHalfSize + kHazardSafe;
    const bool standOnWay = !pickUp && target.z > hazard.NearZ() - band && target.z <= far &&
                            target.x > hazard.LeftX() - 2 && target.x < hazard.RightX() + 2;
    if (!(from.z < far && (target.z > far || standOnWay))) continue;
    const Sides sides = sidesNow();
    const float leftEnd = std::max(hazard.LeftX(), sides.left + kWayEndRoom);
    const float rightEnd = std::min(hazard.RightX(), sides.right - kWayEndRoom);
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
    const Sides sides = sidesNow();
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

bool HazardAvoidance::KeptStopped(const engine::Vec3& walker) const {
  // The walker standing in its way, or a touch that has gone on past the pause after one (a dog
  // pressed against it, which does not go round it).
  const float longStop = 2 * ObstacleRules::PauseOnTouch();
  for (int h = 0; h < _nearHazards; ++h) {
    const HazardTrack& hazard = *_nearTrack[static_cast<size_t>(h)];
    if (hazard.HeldBy(walker) || hazard.StoppedFor() > longStop) return true;
  }
  return false;
}

float HazardAvoidance::WayOffHazardWay(const engine::Vec3& goal, std::span<const ChainMember> chain, float kerbZ) const {
  // The walker is over a to-and-fro hazard's way and dogs are still on it: like a road, it is
  // walked off straight, whatever comes next, short of a road's kerb. That is on along the
  // course, or back down it when the walker heads back there with the chain trailing from
  // further on (to a dog left behind the way): turned about on the way, the chain would stand on it.
  const float walkerZ = chain.empty() ? 0 : chain[0].z;
  const bool back = chain.size() > 1 && goal.z < walkerZ && chain[1].z > walkerZ;
  if (!back && walkerZ > kerbZ) return 0;
  for (const HazardTrack& hazard : _view.Hazards()) {
    if (!hazard.Alive() || hazard.Loops()) continue;
    const float band = hazard.HalfZ() + kDogHalfSize + kHazardSafe;
    const float low = hazard.NearZ() - band, high = hazard.FarZ() + band;
    // The walker on that way itself, or over it with dogs behind still on it.
    if (back ? walkerZ > high : walkerZ < low) continue;
    for (const ChainMember& m : chain)
      if ((back ? m.z > low && m.z < high + 0.5f : m.z > low - 0.5f && m.z < high) && m.x > hazard.LeftX() - 2 &&
          m.x < hazard.RightX() + 2)
        return back ? -1.0f : 1.0f;
  }
  return 0;
}

bool HazardAvoidance::ClearToCross(std::span<const ChainMember> chain, float roadFarZ) {
  if (chain.size() <= 1) return true;
  const float walkerZ = chain[0].z;
  float tailZ = walkerZ;
  for (const ChainMember& m : chain) tailZ = std::min(tailZ, m.z);
  const float chainLength = kDogSpacings[2] * static_cast<float>(chain.size() - 1);
  // Off the road, the chain can stop once the walker is a walking chain's length past it.
  const float reachable = roadFarZ + 0.9f + chainLength;
  float beyond = -kInfinity;
  for (const HazardTrack& hazard : _view.Hazards()) {
    const float band = hazard.HalfZ() + kDogHalfSize + kHazardSafe;
    if (hazard.Alive() && hazard.FarZ() + band > tailZ && hazard.NearZ() - band < reachable)
      beyond = std::max(beyond, hazard.FarZ() + band);
  }
  if (beyond == -kInfinity) return true;
  const float reach = std::max(0.0f, beyond - walkerZ) + chainLength;
  ForeseeHazards(tailZ - kHazardBand, reachable + kHazardBand,
                 static_cast<int>(std::ceil(reach / kWalkerSpeed / kSampleStep)) + 4);
  return _nearHazards == 0 || HazardClearance({0, 0, 1}, reach, chain.size()) >= kWalksIntoIt;
}

engine::Vec3 HazardAvoidance::Steer(const engine::Vec3& goal, bool pickUp, std::span<const ChainMember> chain, float kerbZ) {
  if (!_held) _heldSince = -1;
  const engine::Vec3 at = _view.Walker()->transform().Position();
  if (chain.size() <= 1) {
    // A walker without dogs goes straight: nothing here can hurt it.
    _held = false;
    const engine::Vec3 way = Flat(goal - at);
    const float length = way.Length();
    return length < 0.05f ? engine::Vec3{} : way / length;
  }
  if (const float off = WayOffHazardWay(goal, chain, kerbZ); off != 0) {
    _held = false;
    return {0, 0, off};
  }
  const engine::Vec3 target = RouteAround(at, goal, pickUp);
  engine::Vec3 want = Flat(target - at);
  const float distance = want.Length();
  if (distance < 0.05f) return {};
  want = want / distance;
  ForeseeHazards(chain);
  _held = false;
  if (_nearHazards == 0) return want;
  // Judged as if the walker went on past the target by the chain's walking length: it does not
  // stop there for long, and a chain stopped across a hazard's way would never look safe.
  const float chainLength = kDogSpacings[2] * static_cast<float>(chain.size() > 0 ? chain.size() - 1 : 0);
  const float bestClearance = HazardClearance(want, distance + chainLength, chain.size());
  // The longer the chain has been held back, the less room it keeps: the level's time runs
  // out too, and a wait that long has found no better moment.
  const double now = engine::Time::TimeSinceStart();
  const float heldFor = _heldSince >= 0 ? static_cast<float>(now - _heldSince) : 0.0f;
  if (bestClearance >= std::max(0.0f, kHazardSafe - kRoomGivenUp * heldFor)) return want;
  // No stand ends a stop that lasts while something touches the hazard: the chain goes on.
  if (KeptStopped(at)) return want;
  if (_heldSince < 0) _heldSince = now;
  _held = true;
  _heldZ = _hazardAt[0][0].z;
  // Something that hurts dogs would come too near: stand while that keeps the chain clearer.
  // (Stepping aside or back was tried: the chain, which follows the trail, swings across the
  // hazard's way behind the walker.)
  if (HazardClearance({}, 0, chain.size()) > bestClearance) return {};
  return want;
}

}  // namespace bot
