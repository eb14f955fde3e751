#pragma once
// The way the walker has come, as the bot remembers it: its last positions, a little apart,
// newest first. The dogs of the chain walk this way behind it, so where a dog will be when the
// walker goes on (or stands) is a point on it, a dog's place in the chain behind the walker.
#include <array>
#include <span>

#include "engine/core/math.hpp"

namespace bot {

class Trail {
 public:
  static constexpr float kSpacing = 0.3f;
  static constexpr int kCapacity = 160;  // about 48 units of way: a long walking chain

  void Clear() { _count = 0; }
  // The walker now; a point is kept once it is kSpacing from the last one kept.
  void Add(const engine::Vec3& walker);
  // For each of `distances` (in ascending order) the point that far back along the way from
  // `walker` (the oldest point kept, if it is not that long), in one walk along the way:
  // `out[i]` for `distances[i]`. `distances` is used up on the way.
  void Behind(const engine::Vec3& walker, std::span<float> distances, std::span<engine::Vec3> out) const;

 private:
  const engine::Vec3& Point(int age) const {
    return _points[static_cast<size_t>((_newest - age + kCapacity) % kCapacity)];
  }
  std::array<engine::Vec3, kCapacity> _points{};
  int _newest = 0, _count = 0;
};

}  // namespace bot
