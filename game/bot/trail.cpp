#include "game/bot/trail.hpp"

namespace bot {

void Trail::Add(const engine::Vec3& walker) {
  const engine::Vec3 flat{walker.x, 0, walker.z};
  if (_count > 0 && (flat - Point(0)).Length() < kSpacing) return;
  _newest = (_newest + 1) % kCapacity;
  _points[static_cast<size_t>(_newest)] = flat;
  if (_count < kCapacity) ++_count;
}

void Trail::Behind(const engine::Vec3& walker, std::span<float> distances, std::span<engine::Vec3> out) const {
  // A shorter distance is never left over a longer one, so those still going are the last
  // ones, and each piece's length is found once for all of them.
  size_t first = 0;
  const size_t n = distances.size();
  engine::Vec3 from{walker.x, 0, walker.z};
  for (int age = 0; age < _count && first < n; ++age) {
    const engine::Vec3& to = Point(age);
    const engine::Vec3 way = to - from;
    const float piece = way.Length();
    if (piece > 1e-6f)
      for (; first < n && piece >= distances[first]; ++first) out[first] = from + way * (distances[first] / piece);
    for (size_t i = first; i < n; ++i) distances[i] -= piece;
    from = to;
  }
  for (size_t i = first; i < n; ++i) out[i] = from;
}

}  // namespace bot
