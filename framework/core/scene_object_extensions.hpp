#pragma once
// Component lookups that say what they expect.
#include "engine/core/scene_object.hpp"

namespace Tessel::SceneObjectExtensions {

// The object's T, or null; nothing is added or reported.
template <class T>
T* GetRequiredComponent(const engine::SceneObject& go) {
  return go.GetComponent<T>();
}

}  // namespace Tessel::SceneObjectExtensions
