#pragma once
// One pool of copies per template object. Spawn hands out a free copy of the template (making
// one when none is free), places it and activates it; Release deactivates it and frees it for
// the next Spawn. Copies are made under `root` (or at the scene root) and live as long as the
// system; nothing is destroyed here. With `logStatus`, the frame after any change writes one
// line per template: "Object Pool for Prefab: <name> In Use: <n> Total <m>".
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/scene_object.hpp"
#include "framework/core/object_key.hpp"
#include "framework/core/object_pool.hpp"
#include "framework/core/system.hpp"

namespace Tessel {

class PoolSystem : public System {
 public:
  using Pool = ObjectPool<engine::Ref<engine::SceneObject>, RefHash, SameRef>;

  bool logStatus = false;
  // Parent of every new copy; empty puts copies at the root of the active scene.
  engine::Ref<engine::SceneObject> root;

  // Makes `size` copies now. Throws std::logic_error when the template has a pool already.
  void WarmPool(const engine::SceneObject& prefab, int size);
  // A copy at the origin with no rotation, or at the given placement; active. A template
  // without a pool gets one of a single copy. Null (and an error line) when no copy can be made.
  engine::SceneObject* Spawn(const engine::SceneObject& prefab);
  engine::SceneObject* Spawn(const engine::SceneObject& prefab, const engine::Vec3& position,
                             const engine::Quat& rotation);
  // Deactivates the copy and frees it; a copy no pool knows is deactivated all the same, with a
  // warning.
  void Release(engine::SceneObject* clone);

  // The pool of a template, or null.
  const Pool* GetPool(const engine::SceneObject& prefab) const;

  void OnUpdate() override;

 private:
  struct PrefabPool {
    engine::Ref<engine::SceneObject> prefab;
    std::unique_ptr<Pool> pool;
  };
  Pool& CreatePool(const engine::SceneObject& prefab, int size);

  // In warming order, which is the order of the status lines.
  std::vector<PrefabPool> _pools;
  std::unordered_map<engine::Ref<engine::SceneObject>, Pool*, RefHash, SameRef> prefabLookup;
  std::unordered_map<engine::Ref<engine::SceneObject>, Pool*, RefHash, SameRef> instanceLookup;
  bool dirty = false;
};

}  // namespace Tessel
