#pragma once
// Whether a walk straight across a road, starting now, keeps every member of the chain clear of
// the cars, as a careful walker judges it at the kerb: each car on the road is carried along its
// lane at its speed, and the lane's rhythm is kept in mind: a lane sends its next car some time
// between its shortest and its longest gap after the last one, any moment in that span as likely
// as any other. A car seen on the road either meets the chain or it does not; one still to come
// out meets it only by chance, so the verdict weighs the chance that the lanes' next cars come
// out at a bad moment. A car parked (held by something sitting in front of it) meets the chain
// only where it stands.
//
// The chain walks the walker's line: member 0 is the walker, member k the k-th dog behind it,
// which reaches a lane no sooner than at a dog's top speed and leaves it once the walker is its
// place in the walking chain ahead of the lane's far edge (a walking chain stretches to about
// twice the gap it keeps standing). Pure arithmetic on plain values, so it is tested on its own.
#include <limits>
#include <span>
#include <vector>

namespace bot {

struct CarSeen {
  float x = 0;          // centre, along the lane
  float halfLength = 2; // along the lane
  float halfWidth = 1.2f;  // across it
  // Stood so long that something stays in front of it: it stands while the chain goes by.
  bool parked = false;
};

struct LaneSeen {
  float z = 0;          // centre line across the course
  float direction = 1;  // +1 drives towards +x, -1 towards -x
  float speed = 4;
  float startX = 0;     // where its cars come out
  // The next car comes out between `nextCarFrom` and `nextCarTo` seconds from now; after it, one
  // car every `minGap` to `maxGap` seconds.
  float nextCarFrom = 0, nextCarTo = 0;
  float minGap = 5, maxGap = 5;
  // Half the lengths of the cars the lane sends, one as likely as another, and the widest's
  // half width.
  std::vector<float> unseenHalfLengths{4.5f};
  float unseenHalfWidth = 1.2f;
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
  // Kept free beside the chain's column (half a dog's width and a little for its sway) and
  // before and after a car.
  float sideMargin = 0.45f;
  float timeMargin = 0.15f;  // seconds
  // The chance of a car still to come meeting the chain that is taken.
  float risk = 0.05f;
};

struct Verdict {
  bool clear = true;
  int lane = -1;       // the first lane found blocked by a car in sight
  float waitAtLeast = 0;  // seconds until that car has passed the column
  float chance = 1;    // that no car still to come meets the chain
  // A parked car stands over the column: the walker's x just behind it (on the side it drove
  // from, where it goes away from should it drive on), where the column clears it; else NaN.
  float behindParked = std::numeric_limits<float>::quiet_NaN();
};

// Judges a crossing that starts now along x = walker's x, members in chain order (walker first).
Verdict JudgeCrossing(std::span<const LaneSeen> lanes, std::span<const ChainMember> chain, const CrossingPlan& plan);

}  // namespace bot
