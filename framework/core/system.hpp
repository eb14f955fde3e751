#pragma once
// A long-lived service held by the ServiceLocator. The locator calls these operations in the
// order of its system list; see service_locator.hpp for when each one comes.
#include "engine/core/component.hpp"

namespace Tessel {

class System : public engine::Component {
 public:
  // Polled every frame until every system of the locator answers true.
  virtual bool IsReady() const { return true; }
  // Frame fan-out, from the frame after the locator became ready.
  virtual void OnUpdate() {}
  // Late-frame and physics-step fan-out, from the first frame on.
  virtual void OnLateUpdate() {}
  virtual void OnFixedUpdate() {}
  // The application gained or lost focus, or was paused or resumed.
  virtual void _OnApplicationFocus(bool /*hasFocus*/) {}
  virtual void _OnApplicationPause(bool /*pauseStatus*/) {}
  // Once, when the initial game scene is loaded and active.
  virtual void OnGameLoaded() {}
  // Not called by the locator; for a system's own use.
  virtual void OnSceneLoaded() {}
};

}  // namespace Tessel
