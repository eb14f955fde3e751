#pragma once
// A node of the scene graph: name, tag, layer, active flag, transform, components, children.
// Objects are owned by their parent (or by their scene when they are roots); components by
// their object. Code holds them through Ref<T> or short-lived raw pointers.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/transform.hpp"

namespace engine {

class Scene;

class SceneObject : public Object {
 public:
  explicit SceneObject(std::string name = "SceneObject");
  ~SceneObject() override;

  // A new active object at the root of the active scene.
  static SceneObject* Create(const std::string& name = "SceneObject");

  const std::string& Name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }
  std::string ToString() const override { return _name; }
  const std::string& Tag() const { return _tag; }
  void SetTag(std::string tag) { _tag = std::move(tag); }
  bool CompareTag(const std::string& tag) const { return _tag == tag; }
  int Layer() const { return _layer; }
  void SetLayer(int layer);

  bool ActiveSelf() const { return _activeSelf; }
  bool ActiveInHierarchy() const { return _activeInHierarchy; }
  void SetActive(bool active);
  // Part of a stored template: never active, never receives hooks.
  bool IsTemplate() const { return _isTemplate; }
  // The resource path of the template this object is the root of, or that it was instantiated
  // from; empty for anything else. Errors about authored values name the file through it.
  const std::string& TemplatePath() const { return _templatePath; }
  // Destroy was called; the object goes at the end of the frame.
  bool IsDestroyQueued() const { return _destroyQueued; }

  Transform& transform() { return _transform; }
  const Transform& transform() const { return _transform; }
  Scene* GetScene() const;
  SceneObject* Parent() const { return _parent; }
  const std::vector<std::unique_ptr<SceneObject>>& Children() const { return _children; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    return static_cast<T*>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
  }
  Component* AddComponent(std::unique_ptr<Component> component);
  // Creates a registered component class by name; null (and an error line) when unknown.
  Component* AddComponentByName(const std::string& typeName);

  const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }
  // Changes whenever a component joins or leaves the object, so that what a component found among
  // its object's others can be kept until then.
  uint32_t ComponentsVersion() const { return _componentsVersion; }

  template <class T>
  T* GetComponent() const {
    for (auto& c : _components)
      if (c->State() != ComponentState::Destroyed)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    for (auto& c : _components)
      if (c->State() != ComponentState::Destroyed)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    GetComponents(out);
    return out;
  }
  // Depth first, this object first.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !_activeInHierarchy && !_isTemplate) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto& ch : _children)
      if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !_activeInHierarchy && !_isTemplate) return;
    GetComponents(out);
    for (auto& ch : _children) ch->GetComponentsInChildren(out, includeInactive);
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    GetComponentsInChildren(out, includeInactive);
    return out;
  }
  // This object first, then its parents.
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const {
    for (const SceneObject* o = this; o; o = o->_parent)
      if (includeInactive || o->_activeInHierarchy || o->_isTemplate)
        if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
  }

  // First active object with this name or tag in the loaded scenes, or null.
  static SceneObject* Find(const std::string& name);
  static SceneObject* FindWithTag(const std::string& tag);
  static std::vector<SceneObject*> FindAllWithTag(const std::string& tag);

 private:
  friend class Engine;
  friend class Transform;  // the object's own part
  friend struct detail::CoreAccess;

  std::string _name;
  std::string _tag = "Untagged";
  std::string _templatePath;
  int _layer = 0;
  bool _activeSelf = true;
  bool _activeInHierarchy = false;
  bool _isTemplate = false;
  bool _destroyQueued = false;
  bool _destroying = false;
  Transform _transform{*this};
  SceneObject* _parent = nullptr;
  Scene* _scene = nullptr;  // set on roots; children ask their root
  std::vector<std::unique_ptr<SceneObject>> _children;
  std::vector<std::unique_ptr<Component>> _components;
  uint32_t _componentsVersion = 0;
};

template <class T>
T* Component::GetComponent() const {
  return _owner->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return _owner->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
  return _owner->GetComponentInParent<T>(includeInactive);
}

}  // namespace engine
