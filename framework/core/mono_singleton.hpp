#pragma once
// A component of which one instance serves the whole process, found or made on first use.
//
//   class ServiceLocator : public MonoSingleton<ServiceLocator> { ... };
//   ServiceLocator* locator = ServiceLocator::Instance();
//
// Instance() takes the one T in the loaded scenes, or makes one on an object that survives
// scene unloads. Once that component is destroyed IsAlive() reads false, so code running at
// shutdown can tell and does not bring a fresh instance to life.
#include <mutex>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "framework/core/type_names.hpp"

namespace Tessel {

template <class T>
class MonoSingleton : public engine::Component {
 public:
  static bool IsAlive() { return _isAlive; }

  static T* Instance() {
    // Found before and still there: the answer of nearly every call (the bot and the audio ask
    // every frame), without taking the lock.
    if (T* found = _instance.Get()) {
      _isAlive = true;
      return found;
    }
    // Main thread only in practice; the lock keeps the lookup-or-create step whole anyway.
    // Recursive: creating T runs its creation hook, which may ask for the instance again.
    std::lock_guard<std::recursive_mutex> guard(_lock);
    if (!_instance) {
      engine::Engine* engine = engine::Engine::Instance();
      if (!engine) return nullptr;  // no scenes to search or to hold a new one
      // Objects of a scene being loaded are not active yet while the first creation hooks run;
      // they count, so the instance is found from the very first hook of its scene on.
      std::vector<T*> found = engine->template FindObjectsOfType<T>(true);
      _instance.Reset(found.empty() ? nullptr : found.front());
      if (found.size() > 1) {
        engine::Log::Error(
            "[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
            "Reopening the scene might fix it.");
        return _instance.Get();
      }
      if (!_instance) {
        engine::SceneObject* holder = engine->CreateObject("(singleton) " + FullTypeName(typeid(T)));
        _instance.Reset(holder->AddComponent<T>());
        engine->DontDestroyOnLoad(holder);
      }
    }
    _isAlive = true;
    return _instance.Get();
  }

 protected:
  // A new singleton component makes the class alive again (a fresh engine in the same process).
  void OnCreate() override { _isAlive = true; }
  // Only the instance in use decides; a stray duplicate going away does not end the service.
  void OnDestroy() override {
    if (!_instance || _instance.Unchecked() == static_cast<T*>(this)) _isAlive = false;
  }

 private:
  static inline bool _isAlive = true;
  static inline engine::Ref<T> _instance;
  static inline std::recursive_mutex _lock;
};

}  // namespace Tessel
