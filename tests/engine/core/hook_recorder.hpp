#pragma once
// A component that writes every hook it receives into a shared journal, "name:Hook".
#include <string>
#include <vector>

#include "engine/core/engine.hpp"

namespace testing_support {

std::vector<std::string>& Journal();

class HookRecorder : public engine::Component {
 public:
  // The label comes first: creation hooks run inside AddComponent.
  explicit HookRecorder(std::string label_ = "r") : label(std::move(label_)) {}
  std::string label;
  engine::Ref<engine::SceneObject> target;    // a reference that Instantiate must remap
  engine::Ref<HookRecorder> peer;
  int counter = 0;

  void OnCreate() override { Note("Create"); }
  void OnActivate() override { Note("Activate"); }
  void OnFirstFrame() override { Note("FirstFrame"); }
  void OnFrame() override { Note("Frame"); }
  void OnLateFrame() override { Note("LateFrame"); }
  void OnPhysicsStep() override { Note("PhysicsStep"); }
  void OnDeactivate() override { Note("Deactivate"); }
  void OnDestroy() override { Note("Destroy"); }
  void OnFocusChange(bool f) override { Note(f ? "Focus" : "Blur"); }
  void OnPauseChange(bool p) override { Note(p ? "Pause" : "Resume"); }
  void Bump() { ++counter; }

 private:
  void Note(const char* hook) { Journal().push_back(label + ":" + hook); }
};

// Journal entries of one label, hook names only.
std::vector<std::string> HooksOf(const std::string& label);

}  // namespace testing_support
