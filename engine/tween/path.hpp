#pragma once
// The shape of a path through points, walked by length so that a path tween moves at an even
// speed whatever the spacing of its points. Point 0 is where the path starts; a closed path
// returns to it at the end.
#include <vector>

#include "engine/core/math.hpp"

namespace engine {

enum class PathType {
  Linear,      // straight lines between the points
  CatmullRom,  // a smooth curve through every point
};

enum class PathMode {
  Open,    // ends at the last point
  Closed,  // runs back to point 0
};

class Path {
 public:
  // A point along the path where a point of the list lies: its index and how far along the
  // path it is (0 to 1, by length).
  struct Stop {
    int point;
    float fraction;
  };

  // `resolution` is the number of straight pieces a curved segment is measured and walked in.
  Path(std::vector<Vec3> points, PathType type, PathMode mode, int resolution);

  // The position at a fraction of the length (clamped to 0..1).
  Vec3 PointAt(float fraction) const;
  // The stops in path order; a closed path's last stop is point 0 again, at fraction 1.
  const std::vector<Stop>& Stops() const { return _stops; }
  float Length() const { return _length.empty() ? 0 : _length.back(); }

 private:
  Vec3 Control(int index) const;
  Vec3 SegmentPoint(int segment, float u) const;

  std::vector<Vec3> _points;
  PathType _type;
  PathMode _mode;
  std::vector<Vec3> _samples;   // the path as a polyline
  std::vector<float> _length;   // length from the start to each sample
  std::vector<Stop> _stops;
};

}  // namespace engine
