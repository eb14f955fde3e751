/*
 * Covers the parts of a scene node that involve the engine: creation, lookup, activation and
 * attaching components. Changes are stored in the object first and then passed to the engine
 * through CoreAccess, so hooks see the new state. Create and the find functions need a live
 * engine, while SetActive and AddComponent also work without one and then skip that second step.
 */
#include "engine/core/scene_object.hpp"

#include "engine/core/core_access.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"

namespace engine {

SceneObject::SceneObject(std::string name) : _name(std::move(name)) {}

SceneObject::~SceneObject() {
  // Children first, then components, so nothing outlives what it hangs on.
  _children.clear();
  _components.clear();
}

SceneObject* SceneObject::Create(const std::string& name) { return Engine::Instance()->CreateObject(name); }

void SceneObject::SetLayer(int layer) {
  // An out-of-range layer is ignored and the old one stays.
  if (layer >= 0 && layer < Layers::kCount) _layer = layer;
}

Scene* SceneObject::GetScene() const {
  const SceneObject* o = this;
  while (o->_parent) o = o->_parent;
  // Null when the topmost object belongs to no scene.
  return o->_scene;
}

void SceneObject::SetActive(bool active) {
  if (_activeSelf == active) return;
  _activeSelf = active;
  if (Engine* e = Engine::Instance()) detail::CoreAccess::UpdateActivation(*e, *this);
}

// The owner is set and the component stored before ComponentAdded runs, as hooks may use both.
// Templates stop short of that call. Callers must allow for a null result.
Component* SceneObject::AddComponent(std::unique_ptr<Component> component) {
  Component* c = component.get();
  detail::CoreAccess::SetOwner(*c, *this);
  _components.push_back(std::move(component));
  ++_componentsVersion;
  if (_isTemplate) return c;
  Engine* e = Engine::Instance();
  if (!e) return c;
  // Taken before the hooks run, since c may dangle afterwards and must not be read to find out.
  const ObjectHandle h = c->Handle();
  detail::CoreAccess::ComponentAdded(*e, *c);
  return Object::Resolve(h) ? c : nullptr;  // its own hooks may have destroyed it
}

Component* SceneObject::AddComponentByName(const std::string& typeName) {
  // Only component classes are created: nothing else is made from a name that data supplied.
  const TypeInfo* t = TypeRegistry::FindByName(typeName);
  static const TypeInfo* componentType = TypeRegistry::Of<Component>();
  // The type is checked before creation, so the constructor of a class that is no component never
  // runs.
  std::unique_ptr<Object> made = t && t->IsA(componentType) ? t->CreateObject() : nullptr;
  if (!dynamic_cast<Component*>(made.get())) {
    Log::Error("Unknown component class: " + typeName, this);
    return nullptr;
  }
  return AddComponent(std::unique_ptr<Component>(static_cast<Component*>(made.release())));
}

SceneObject* SceneObject::Find(const std::string& name) { return Engine::Instance()->FindObject(name); }
SceneObject* SceneObject::FindWithTag(const std::string& tag) { return Engine::Instance()->FindWithTag(tag); }
std::vector<SceneObject*> SceneObject::FindAllWithTag(const std::string& tag) {
  return Engine::Instance()->FindAllWithTag(tag);
}

}  // namespace engine
