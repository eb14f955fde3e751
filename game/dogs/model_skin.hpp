#pragma once
// Chooses and makes the visible model of a dog (or any object with several looks). At creation it
// picks a model from `_prefabs` (at random when `_random` is set, else the authored `_index`) and
// instantiates it as a child at the object's origin. With `_disabled` set and the settings'
// `usePlaceholders` on, no model is made and the placeholder stays.
//
// The index is what the yard stores for a saved dog, so the order of `_prefabs` never changes;
// new looks are appended.
#include <cstdint>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/reflect/type_registry.hpp"

class ModelSkin : public engine::Component {
 public:
  // The instantiated model; null before creation or when none was made.
  engine::SceneObject* Skin() const { return _skin.Get(); }
  // Stores the index and clears `_random`; takes effect when the model is instantiated.
  void SetSkinIndex(int index);
  int GetSkinIndex() const { return _index; }
  // Instantiates `_prefabs[_index]` as a child at local position zero. An index outside the list
  // is an error line and no model.
  void InstantiateSkin();

  void OnCreate() override;

  static void Describe(engine::TypeBuilder<ModelSkin>& t);

 private:
  std::vector<engine::Ref<engine::SceneObject>> _prefabs;  // authored
  bool _random = false;                                     // authored: pick one at random
  bool _disabled = false;                                   // authored: may stay a placeholder
  int32_t _index = 0;                                       // authored or chosen
  engine::Ref<engine::SceneObject> _skin;
};
