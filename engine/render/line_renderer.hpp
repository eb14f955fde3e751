#pragma once
// A line through a list of points, drawn as a flat band of `width` that turns to face the camera.
// Points are in world space, or in the object's space when `useWorldSpace` is off.
#include <vector>

#include "engine/core/active_list.hpp"
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace engine {

class LineRenderer : public Component {
 public:
  std::vector<Vec3> positions;
  float width = 0.05f;
  Color color = Color::White();
  bool useWorldSpace = true;

  int PositionCount() const { return static_cast<int>(positions.size()); }
  void SetPositionCount(int count) { positions.resize(count > 0 ? static_cast<size_t>(count) : 0); }
  // Out-of-range indices are ignored (reads give the origin).
  void SetPosition(int index, const Vec3& p);
  Vec3 GetPosition(int index) const;
  Vec3 WorldPosition(int index) const;

  void OnActivate() override;
  void OnDeactivate() override;

 private:
  ActiveSlot<LineRenderer> _activeSlot;
};

}  // namespace engine
