/*
 * Compares the dot product of two unit vectors with a cosine: 0.5 accepts targets within 60
 * degrees.
 */
#include "framework/core/misc_utils.hpp"

namespace Tessel {

bool MiscUtils::IsFacing(const engine::Transform& transform, const engine::Vec3& target, float cosinValue) {
  const engine::Vec3 toTarget = (target - transform.Position()).Normalized();
  return engine::Dot(transform.Forward().Normalized(), toTarget) >= cosinValue;
}

}  // namespace Tessel
