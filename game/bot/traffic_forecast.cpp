#include "game/bot/traffic_forecast.hpp"

#include <algorithm>
#include <cmath>

namespace bot {
namespace {

// Kept between a parked car's rear and the chain's column, lined up, that crosses behind it.
constexpr float kPastTheRear = 0.5f;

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

// P(T + U <= x) for T uniform on [a, b] and U uniform on [m, n].
float SumOfUniformsBelow(float x, float a, float b, float m, float n) {
  const float wt = std::max(b - a, 1e-3f), wu = std::max(n - m, 1e-3f);
  b = a + wt;
  n = m + wu;
  auto g = [](float y) { return y > 0 ? y * y : 0.0f; };
  return std::clamp((g(x - a - m) - g(x - b - m) - g(x - a - n) + g(x - b - n)) / (2 * wt * wu), 0.0f, 1.0f);
}

// The chance that a car of the lane still to come out comes out at a moment in [lo, hi] (seconds
// from now): the next one, or one of those after it.
float ChanceOfACarOutBetween(const LaneSeen& lane, float lo, float hi) {
  const float a = std::max(0.0f, lane.nextCarFrom), b = std::max(a, lane.nextCarTo);
  const float m = std::max(lane.minGap, 0.5f), n = std::max(lane.maxGap, m);
  if (hi < a) return 0;
  float chance = 0;
  if (b - a < 1e-3f)
    chance += a >= lo && a <= hi ? 1.0f : 0.0f;
  else
    chance += std::max(0.0f, std::min(hi, b) - std::max(lo, a)) / (b - a);
  // The cars after it: the next one's moment plus one gap each; the spread of several gaps is
  // taken as one even spread, which is close enough this far ahead.
  for (int k = 1; a + static_cast<float>(k) * m <= hi && k < 8; ++k) {
    const float from = a + static_cast<float>(k - 1) * m, to = b + static_cast<float>(k - 1) * n;
    chance += SumOfUniformsBelow(hi, from, to, m, n) - SumOfUniformsBelow(lo, from, to, m, n);
  }
  return std::min(chance, 1.0f);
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
  // The chain's stay on a band of the lane `halfWidth` either side of its centre: from the first
  // member in to the last member out, margins included; `out` < 0 when all are over already.
  auto stay = [&](const LaneSeen& lane, float halfWidth, float& in, float& out) {
    const float near = lane.z - halfWidth - plan.dogHalfLength;
    const float far = lane.z + halfWidth + plan.dogHalfLength;
    in = 1e9f;
    out = -1e9f;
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
    if (out < 0) return false;
    in -= plan.timeMargin;
    out += plan.timeMargin;
    return true;
  };
  float in, out;
  for (size_t l = 0; l < lanes.size(); ++l) {
    const LaneSeen& lane = lanes[l];
    for (const CarSeen& car : lane.cars) {
      if (!stay(lane, car.halfWidth, in, out)) continue;
      Window w = CarOverColumn(car.x, car.halfLength, lane.direction, lane.speed, left, right);
      if (car.parked) {
        // It stands still while the dogs come after the walker along its track: only the
        // walker's column, as they go by, meets it.
        const Window here = CarOverColumn(car.x, car.halfLength, lane.direction, lane.speed, chain[0].x - plan.sideMargin,
                                          chain[0].x + plan.sideMargin);
        if (here.from > 0 || here.to < 0) continue;
        w = {0, 1e9f};
        if (std::isnan(verdict.behindParked)) {
          const float rear = car.x - lane.direction * car.halfLength;
          verdict.behindParked = rear - lane.direction * (plan.sideMargin + kPastTheRear);
        }
      }
      if (w.to < 0 || w.from > out || w.to < in) continue;
      if (verdict.clear) {
        verdict.clear = false;
        verdict.lane = static_cast<int>(l);
        verdict.waitAtLeast = std::max(0.0f, w.to - in);
      }
    }
    // Cars still to come out of the lane's start: those that come out while the chain is near
    // enough to meet them.
    if (!stay(lane, lane.unseenHalfWidth, in, out)) continue;
    float meets = 0;
    for (float halfLength : lane.unseenHalfLengths) {
      const Window w = CarOverColumn(lane.startX, halfLength, lane.direction, lane.speed, left, right);
      meets += ChanceOfACarOutBetween(lane, in - w.to, out - w.from);
    }
    if (!lane.unseenHalfLengths.empty()) verdict.chance *= 1 - meets / static_cast<float>(lane.unseenHalfLengths.size());
  }
  if (verdict.chance < 1 - plan.risk) verdict.clear = false;
  return verdict;
}

}  // namespace bot
