#pragma once
// One link of the follow chain: the walker and every chained dog carry one. A link knows the
// member in front of it (its parent) and the one behind it (its child), and while it has a child
// it drops breadcrumbs (world positions, at least kBreadcrumbSpacing apart) that the child walks.
// In GameMode::Breadcrumbs each breadcrumb is also marked by a copy of the settings'
// breadcrumbPrefab, kept index for index with the breadcrumbs.
//
//   dogLink->LinkTo(walkerLink);          // the dog follows the walker
//   Vec3 next = walkerLink->GetLastBreadcrumb();
//   dogLink->UnlinkFromParent();          // and the walker's trail is cleared
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/scene_object.hpp"

class SteeringFollowPoint : public engine::Component {
 public:
  static constexpr float kBreadcrumbSpacing = 0.5f;

  engine::Ref<engine::SceneObject> parentObject;
  engine::Ref<engine::SceneObject> childObject;
  // The follow target's offset beside the parent, for direct movement (authored per dog).
  engine::Vec3 offset;

  void AddBreadcrumb(const engine::Vec3& position);
  void RemoveBreadcrumb(int index);
  // The oldest breadcrumb; the link's own position when the trail is empty.
  engine::Vec3 GetLastBreadcrumb() const;
  int BreadcrumbsCount() const { return static_cast<int>(_breadcrumbs.size()); }
  void RemoveLastBreadcrumb();
  void ClearBreadcrumbs();

  // Makes `parent` this link's parent and this link its child; undoes no earlier relation.
  void LinkTo(SteeringFollowPoint* parent);
  // Both sides of the relation are cleared, and the former parent's trail with them.
  void UnlinkFromParent();
  // Both sides of the relation are cleared, and this link's own trail with them.
  void UnlinkChild();
  bool IsUnconnected() const { return !parentObject && !childObject; }

  const std::vector<engine::Vec3>& Breadcrumbs() const { return _breadcrumbs; }
  const std::vector<engine::Ref<engine::SceneObject>>& BreadcrumbMarks() const { return _breadcrumbMarks; }

  void OnFrame() override;
  void OnDestroy() override;

 private:
  static bool MarksBreadcrumbs();
  void DestroyMarks();

  std::vector<engine::Vec3> _breadcrumbs;  // oldest first
  std::vector<engine::Ref<engine::SceneObject>> _breadcrumbMarks;
  bool _reportedMissingMark = false;
};
