#pragma once
// Which scene objects carry which aspect, for the life of the process. Aspects components keep
// it up to date from their creation and destruction hooks.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/scene_object.hpp"
#include "framework/core/aspect_type.hpp"

namespace Tessel {

class AspectManager {
 public:
  using ObjectList = std::vector<engine::Ref<engine::SceneObject>>;

  // Appends; an object may be listed more than once.
  static void Add(engine::SceneObject* go, const AspectType* aspectType);
  // Removes the first occurrence; the error "Aspect not found" when the type was never added.
  static void Remove(engine::SceneObject* go, const AspectType* aspectType);
  // The registry's own, live list for the type, or null when the type was never added.
  static ObjectList* GetObjectsWithAspect(const AspectType* aspectType);

 private:
  // Keyed by the asset's handle (see object_key.hpp).
  static inline std::unordered_map<uint64_t, ObjectList> _aspectsDict;
};

}  // namespace Tessel
