#include "game/bot/trail.hpp"

namespace bot {

void Trail::Add(const engine::Vec3& walker) {
  const engine::Vec3 flat{walker.x, 0, walker.z};
  if (_count > 0 && (flat - Point(0)).Length() < kSpacing) return;
  _newest = (_newest + 1) % kCapacity;
  _points[static_cast<size_t>(_newest)] = flat;
  if (_count < kCapacity) ++_count;
}

engine::Vec3 Trail::Behind(const engine::Vec3& walker, float distance) const {
  engine::Vec3 from{walker.x, 0, walker.z};
  for (int age = 0; age < _count; ++age) {
    const engine::Vec3& to = Point(age);
    const float piece = (to - from).Length();
    if (piece >= distance && piece > 1e-6f) return from + (to - from) * (distance / piece);
    distance -= piece;
    from = to;
  }
  return from;
}

}  // namespace bot
