/*
 * Turns a list of points into a polyline with a table of running lengths, then answers positions
 * from that table. The constructor does the curve work once: it samples each segment through
 * SegmentPoint, which asks Control for the neighbouring points, and notes how far along each
 * listed point lies. PointAt searches the finished table and does not touch the curve formula.
 */
#include "engine/tween/path.hpp"

#include <algorithm>

#include "engine/reflect/type_builder.hpp"

namespace engine {
namespace {
// Exactly a at 0, exactly b at 1, and exactly a all along when a equals b.
Vec3 Mix(const Vec3& a, const Vec3& b, float u) { return u == 1 ? b : a + (b - a) * u; }
}  // namespace

Path::Path(std::vector<Vec3> points, PathType type, PathMode mode, int resolution)
    : _points(std::move(points)), _type(type), _mode(mode) {
  // Guarantees a point 0, so the samples are never empty and PointAt can use front() and back().
  if (_points.empty()) _points.push_back(Vec3::Zero());
  const int n = static_cast<int>(_points.size());
  const int segments = n < 2 ? 0 : (_mode == PathMode::Closed ? n : n - 1);
  const int pieces = _type == PathType::Linear ? 1 : std::max(1, resolution);

  _samples.push_back(_points[0]);
  _length.push_back(0);
  std::vector<float> stopLength{0};
  _stops.push_back({0, 0});
  float length = 0;
  for (int s = 0; s < segments; ++s) {
    for (int k = 1; k <= pieces; ++k) {
      Vec3 p = SegmentPoint(s, static_cast<float>(k) / static_cast<float>(pieces));
      length += Distance(_samples.back(), p);
      _samples.push_back(p);
      _length.push_back(length);
    }
    stopLength.push_back(length);
    // The modulo makes the last stop of a closed path point 0: three points give stops 0, 1, 2, 0.
    _stops.push_back({(s + 1) % n, 0});
  }
  for (size_t i = 0; i < _stops.size(); ++i) {
    // A path of one repeated point has no length; its stops are spread evenly instead.
    _stops[i].fraction = length > 0 ? stopLength[i] / length
                                    : (segments > 0 ? static_cast<float>(i) / static_cast<float>(segments) : 0);
  }
  if (!_stops.empty() && segments > 0) _stops.back().fraction = 1;
}

// Reached only when there is a segment, so at least two points exist. In a closed path the second
// modulo lifts negative indices: with four points, -1 becomes 3.
Vec3 Path::Control(int index) const {
  const int n = static_cast<int>(_points.size());
  if (_mode == PathMode::Closed) return _points[((index % n) + n) % n];
  // Open ends continue the first and last segment in a straight line, so the curve leaves and
  // reaches its ends without a kink.
  if (index < 0) return _points[0] * 2 - _points[1];
  if (index >= n) return _points[n - 1] * 2 - _points[n - 2];
  return _points[index];
}

Vec3 Path::SegmentPoint(int segment, float u) const {
  const Vec3 p1 = Control(segment), p2 = Control(segment + 1);
  if (u <= 0) return p1;
  if (u >= 1) return p2;
  if (_type == PathType::Linear) return Mix(p1, p2, u);
  const Vec3 p0 = Control(segment - 1), p3 = Control(segment + 2);
  const float u2 = u * u, u3 = u2 * u;
  return (p1 * 2 + (p2 - p0) * u + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * u2 + (p1 * 3 - p0 - p2 * 3 + p3) * u3) * 0.5f;
}

Vec3 Path::PointAt(float fraction) const {
  const float total = Length();
  // Written as a negation so that a NaN fraction also lands on the start.
  if (!(fraction > 0) || total <= 0) return _samples.front();
  if (fraction >= 1) return _samples.back();
  const float target = fraction * total;
  // With lengths 0, 2, 6 and fraction 0.5 the target is 3, so i is 2 and the result lies a quarter
  // of the way from sample 1 to sample 2.
  auto it = std::lower_bound(_length.begin(), _length.end(), target);
  size_t i = static_cast<size_t>(it - _length.begin());
  if (i == 0) return _samples.front();
  if (i >= _samples.size()) return _samples.back();
  const float span = _length[i] - _length[i - 1];
  return Mix(_samples[i - 1], _samples[i], span > 0 ? (target - _length[i - 1]) / span : 1);
}

[[maybe_unused]] static const bool kPathNames = [] {
  RegisterEnum<PathType>({{"Linear", 0}, {"CatmullRom", 1}});
  RegisterEnum<PathMode>({{"Open", 0}, {"Closed", 1}});
  return true;
}();

}  // namespace engine
