#pragma once
// The narrow door between the engine's core classes: what scene objects, components, the
// content reader and the active lists need of each other's insides and of the engine. Game code
// never includes this; only engine/core's own .cpp files do. Each operation says who uses it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"

namespace engine::detail {

struct CoreAccess {
  // ---- the engine's lifecycle, for SceneObject, Component and Transform ----
  static void ComponentAdded(Engine& e, Component& c) { e.OnComponentAdded(c); }
  static void SetComponentEnabled(Engine& e, Component& c, bool enabled) { e.SetComponentEnabled(c, enabled); }
  static void UpdateActivation(Engine& e, SceneObject& o) { e.UpdateActivation(o); }
  static void AttachRoot(Engine& e, std::unique_ptr<SceneObject> root, Scene* scene) {
    e.AttachRoot(std::move(root), scene);
  }
  static std::unique_ptr<SceneObject> DetachObject(Engine& e, SceneObject& o) { return e.DetachObject(o); }

  // ---- delayed calls, for Component ----
  static void AddInvoke(Engine& e, Component& owner, std::function<void()> fn, float seconds) {
    e.AddInvoke(owner, std::move(fn), seconds);
  }
  static void CancelInvokes(Engine& e, const Component& owner) { e.CancelInvokes(owner); }
  static bool HasInvokes(const Engine& e, const Component& owner) { return e.HasInvokes(owner); }

  // ---- active lists (active_list.hpp) ----
  static std::vector<std::unique_ptr<ActiveListBase>>& ActiveLists(Engine& e) { return e._activeLists; }

  // ---- building trees outside a scene, for the content reader and CloneTree: no hooks run ----
  static void SetOwner(Component& c, SceneObject& owner) { c._owner = &owner; }
  static void AttachComponent(SceneObject& o, std::unique_ptr<Component> c, bool enabled) {
    c->_owner = &o;
    c->_enabled = enabled;
    o._components.push_back(std::move(c));
    ++o._componentsVersion;
  }
  static void AttachChild(SceneObject& parent, std::unique_ptr<SceneObject> child) {
    child->_parent = &parent;
    parent._children.push_back(std::move(child));
  }
  static void AttachRoot(Scene& scene, std::unique_ptr<SceneObject> root) {
    root->_scene = &scene;
    scene._roots.push_back(std::move(root));
  }
  static void Reserve(SceneObject& o, size_t components, size_t children) {
    o._components.reserve(components);
    o._children.reserve(children);
  }
  static void SetActiveSelf(SceneObject& o, bool active) { o._activeSelf = active; }
  static void SetEnabled(Component& c, bool enabled) { c._enabled = enabled; }
  static void MarkTemplate(SceneObject& o) { o._isTemplate = true; }
  static void SetTemplatePath(SceneObject& o, std::string path) { o._templatePath = std::move(path); }
  static PaletteBindings& PaletteColours(Component& c) { return c._paletteColours; }
};

}  // namespace engine::detail
