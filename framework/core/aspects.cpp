/*
 * Holds an object's list of aspect types and mirrors it in the AspectManager from creation to
 * destruction. Both hooks walk the list as it stands at that moment, so the registry matches only
 * if the list stays the same between them.
 */
#include "framework/core/aspects.hpp"

#include <algorithm>

#include "engine/core/scene_object.hpp"
#include "engine/reflect/type_builder.hpp"
#include "framework/core/aspect_manager.hpp"

namespace Tessel {

bool Aspects::HasAspect(const AspectType* aspectType) const {
  if (!aspectType) return false;
  const std::string name = aspectType->Name();
  return std::any_of(_aspectTypes.begin(), _aspectTypes.end(),
                     [&](const engine::Ref<AspectType>& listed) { return listed && listed->Name() == name; });
}

void Aspects::AddAspect(const AspectType* aspectType) {
  if (aspectType && !HasAspect(aspectType)) _aspectTypes.emplace_back(const_cast<AspectType*>(aspectType));
}

void Aspects::RemoveAspect(const AspectType* aspectType) {
  auto it = std::find_if(_aspectTypes.begin(), _aspectTypes.end(),
                         [&](const engine::Ref<AspectType>& listed) { return listed.Get() == aspectType; });
  // Another asset of the same name does not match, although HasAspect would accept it.
  if (it != _aspectTypes.end()) _aspectTypes.erase(it);
}

void Aspects::OnCreate() {
  for (const auto& type : _aspectTypes)
    if (type) AspectManager::Add(&sceneObject(), type.Get());
}

void Aspects::OnDestroy() {
  for (const auto& type : _aspectTypes)
    if (type) AspectManager::Remove(&sceneObject(), type.Get());
}

// A member, because the reflection block below stands outside the class and could not reach the
// private list.
void Aspects::Describe(engine::TypeBuilder<Aspects>& t) {
  t.Base<engine::Component>();
  t.Field("_aspectTypes", &Aspects::_aspectTypes);
}

}  // namespace Tessel

PAWTRAIL_REFLECT(Tessel::Aspects, "Tessel.Aspects") { Tessel::Aspects::Describe(t); }
