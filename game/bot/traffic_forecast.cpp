#include "game/bot/traffic_forecast.hpp"

#include <algorithm>
#include <cmath>

namespace bot {
namespace {

struct Window {
  float from, to;
};

// When a car centred at x now, driving `dir` at `speed`, covers any of [left, right].
Window CarOverColumn(float x, float halfLength, float dir, float speed, float left, float right) {
  const float v = std::max(speed, 0.01f);
  // Along the driving direction the column spans [a, b] relative to the car.
  float a, b;
  if (dir > 0) {
    a = left - halfLength - x;
    b = right + halfLength - x;
  } else {
    a = x - halfLength - right;
    b = x + halfLength - left;
  }
  return {a / v, b / v};
}

}  // namespace

Verdict JudgeCrossing(std::span<const LaneSeen> lanes, std::span<const ChainMember> chain, const CrossingPlan& plan) {
  Verdict verdict;
  if (chain.empty()) return verdict;
  const float walkerZ = chain[0].z;
  float left = chain[0].x, right = chain[0].x;
  for (const ChainMember& m : chain) {
    left = std::min(left, m.x);
    right = std::max(right, m.x);
  }
  left -= plan.sideMargin;
  right += plan.sideMargin;
  for (size_t l = 0; l < lanes.size(); ++l) {
    const LaneSeen& lane = lanes[l];
    const float near = lane.z - lane.halfWidth - plan.dogHalfLength;
    const float far = lane.z + lane.halfWidth + plan.dogHalfLength;
    // The chain's stay on this lane: from the first member in to the last member out.
    float in = 1e9f, out = -1e9f;
    for (size_t k = 0; k < chain.size(); ++k) {
      if (chain[k].z > far) continue;  // already over
      const float kf = static_cast<float>(k);
      const float speed = k == 0 ? plan.walkerSpeed : plan.dogTopSpeed;
      const float enter = std::max(0.0f, (near - chain[k].z) / speed);
      // Its place in the walking chain, or where it stands now if that is farther back.
      const float trailZ = walkerZ - kf * plan.spacing;
      const float leave = std::max(enter, (far - std::min(trailZ, chain[k].z)) / plan.walkerSpeed);
      in = std::min(in, enter);
      out = std::max(out, leave);
    }
    if (out < 0) continue;
    in -= plan.timeMargin;
    out += plan.timeMargin;
    auto blocks = [&](Window w) {
      if (w.to < 0 || w.from > out || w.to < in) return false;
      if (!verdict.clear) return true;
      verdict.clear = false;
      verdict.lane = static_cast<int>(l);
      verdict.waitAtLeast = std::max(0.0f, w.to - in);
      return true;
    };
    for (const CarSeen& car : lane.cars)
      if (blocks(CarOverColumn(car.x, car.halfLength, lane.direction, lane.speed, left, right))) return verdict;
    // Cars still to come out of the lane's start, the soonest each can be there.
    if (lane.nextCarIn <= 0 && !plan.expectDueCars) continue;
    for (float t = std::max(0.0f, lane.nextCarIn); t <= out; t += std::max(lane.minGap, 0.5f)) {
      Window w = CarOverColumn(lane.startX, lane.unseenHalfLength, lane.direction, lane.speed, left, right);
      w.from += t;
      w.to += t;
      if (blocks(w)) return verdict;
    }
  }
  return verdict;
}

}  // namespace bot
