#pragma once
// The edges of the view near the walker, where the course's invisible walls stand: the walker
// cannot go past them, and a dog beyond them is out of reach. Looked for at most once a second.
namespace engine {
struct Vec3;
}

namespace bot {

struct Sides {
  float left = -60, right = 60;
};

class ViewEdges {
 public:
  // Forgets the last look, for a new level.
  void Reset() { _at = -1e9; }
  // The walls left and right of `walker` as last looked for; `now` is game time.
  Sides Around(const engine::Vec3& walker, double now);
  // The last look's, without looking again.
  Sides Last() const { return _sides; }

 private:
  Sides _sides;
  double _at = -1e9;
};

}  // namespace bot
