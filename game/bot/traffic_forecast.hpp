#pragma once
// Whether a walk straight across a road, starting now, keeps every member of the chain clear of
// the cars, as a careful walker judges it at the kerb: each car on the road is carried along its
// lane at its speed, and the lane's rhythm is kept in mind: after a car has come out, the next
// comes no sooner than the shortest gap the lane shows. Once that gap has passed the next car is
// due at any moment; how long it takes is nobody's to know, so from then on the lane is judged
// by the cars on it (`expectDueCars` judges it as if one came out now).
//
// The chain walks the walker's line: member 0 is the walker, member k the k-th dog behind it,
// which reaches a lane no sooner than at a dog's top speed and leaves it once the walker is its
// place in the walking chain ahead of the lane's far edge (a walking chain stretches to about
// twice the gap it keeps standing). Pure arithmetic on plain values, so it is tested on its own.
#include <span>
#include <vector>

namespace bot {

struct CarSeen {
  float x = 0;          // centre, along the lane
  float halfLength = 2; // along the lane
};

struct LaneSeen {
  float z = 0;          // centre line across the course
  float halfWidth = 1.2f;
  float direction = 1;  // +1 drives towards +x, -1 towards -x
  float speed = 4;
  float startX = 0;     // where its cars come out
  // Seconds from now until a car can first come out; then at most one per `minGap` seconds.
  float nextCarIn = 0;
  float minGap = 5;
  float unseenHalfLength = 4.5f;  // the longest car the lane may send
  std::vector<CarSeen> cars;
};

struct ChainMember {
  float x = 0, z = 0;
};

struct CrossingPlan {
  float walkerSpeed = 5;
  float dogTopSpeed = 6;
  float spacing = 2.8f;     // trail gap between walking members
  float dogHalfLength = 0.45f;
  float sideMargin = 0.7f;  // across the lane, beside the chain's column
  float timeMargin = 0.3f;  // seconds kept free before and after a car
  bool expectDueCars = false;
};

struct Verdict {
  bool clear = true;
  int lane = -1;       // the first lane found blocked
  float waitAtLeast = 0;  // seconds until that car has passed the column
};

// Judges a crossing that starts now along x = walker's x, members in chain order (walker first).
Verdict JudgeCrossing(std::span<const LaneSeen> lanes, std::span<const ChainMember> chain, const CrossingPlan& plan);

}  // namespace bot
