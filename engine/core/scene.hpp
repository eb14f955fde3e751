#pragma once
// A scene: a named set of root objects loaded from a content file (or made by code).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene_object.hpp"

namespace engine {

class Scene {
 public:
  explicit Scene(std::string name, std::string path = "") : _name(std::move(name)), _path(std::move(path)) {}
  const std::string& Name() const { return _name; }
  const std::string& Path() const { return _path; }
  bool IsLoaded() const { return _loaded; }
  const std::vector<std::unique_ptr<SceneObject>>& Roots() const { return _roots; }
  int RootCount() const { return static_cast<int>(_roots.size()); }

 private:
  friend class Engine;
  friend struct detail::CoreAccess;
  std::string _name, _path;
  bool _loaded = false;
  bool _unloading = false;
  std::vector<std::unique_ptr<SceneObject>> _roots;
};

// Completion of a scene load or unload; routines can `co_await WaitFor(op)`.
class AsyncOperation {
 public:
  bool IsDone() const { return _done; }
  void OnCompleted(std::function<void()> callback);
  void Complete();

 private:
  bool _done = false;
  std::vector<std::function<void()>> _callbacks;
};
using AsyncOperationPtr = std::shared_ptr<AsyncOperation>;

}  // namespace engine
