#pragma once
// The aspects of a scene object. Its creation hook registers the object with the AspectManager
// under each listed type; its destruction hook removes it again. AddAspect and RemoveAspect
// change only the list, so they are for use before the creation hook.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/reflect/type_registry.hpp"
#include "framework/core/aspect_type.hpp"

namespace Tessel {

class Aspects : public engine::Component {
 public:
  // True when a listed type has the same name as `aspectType` (another asset of that name counts).
  bool HasAspect(const AspectType* aspectType) const;
  // Appends the type unless one of that name is listed.
  void AddAspect(const AspectType* aspectType);
  // Removes the first entry that is this very asset.
  void RemoveAspect(const AspectType* aspectType);

  const std::vector<engine::Ref<AspectType>>& AspectTypes() const { return _aspectTypes; }

  void OnCreate() override;
  void OnDestroy() override;

  static void Describe(engine::TypeBuilder<Aspects>& t);

 private:
  std::vector<engine::Ref<AspectType>> _aspectTypes;
};

}  // namespace Tessel
