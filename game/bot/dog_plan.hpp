#pragma once
// Which dogs the walker takes over the course, as a player who has looked at the whole course
// plans it: every road a dog is carried over is a risk to it and a longer wait at the kerb, so
// the dogs the goal needs are taken as late as they can be, from the stretches nearest home, and
// a stretch gives only the dogs its later stretches cannot make up. Dogs lost on the way are made
// up by going back for ones left behind, which costs less than carrying spare dogs over every
// road. A long chain is hard to keep out of the cars' and hazards' ways (it lines up over a
// hazard's way at a kerb and sweeps wide on a turn), so no more than a few dogs are taken at a
// time and the walker comes back for the rest. Pure arithmetic on counts, so it is tested on its
// own.
#include <span>

namespace bot {

struct DogPlan {
  // Dogs carried home beyond the goal, against losses on the way.
  int spare = 0;
  // The most dogs the chain is meant to hold at a time.
  int most = 3;

  // How many dogs the chain should hold when it leaves `stretch` (0 is the first, before the
  // first road): `waiting[s]` is the number of dogs waiting in stretch s, `stillNeeded` the dogs
  // the home zone still needs, the chain's dogs included; never more than `most`.
  int ChainLeaving(std::span<const int> waiting, int stretch, int stillNeeded) const;
  // The stretch before `before` to go back to, alone, for `shortfall` dogs: the latest one from
  // which on enough dogs wait, so that one trip brings them all; the earliest one where a dog
  // waits when there are too few; -1 when none waits.
  int GoBackTo(std::span<const int> waiting, int before, int shortfall) const;
};

}  // namespace bot
