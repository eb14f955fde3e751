#pragma once
// The debug options panel: the options of DebugOptions by category on a surface of its own,
// drawn above every game screen. Its objects come from content (the template
// content/Resources/Debug/DebugOptionsPanel.json, placed in the start-up scene), its buttons are
// bound there to the operations below:
//
//   "Base Settings"  Force60Fps  check box                 ToggleForce60Fps
//   "Player Data"    Levels      number field with - and +  DecreaseLevels, IncreaseLevels
//                    Reset       button                     Reset
//   Close button                                            Close
//
// Opening and closing: `openKey` (F1; no debug key of the game uses it) on a desktop, and on a
// touch screen three fingers down at once (the third finger landing while two are held), which
// no play gesture uses. The panel shows the values when it opens and whenever
// DebugOptions::PropertyChanged is raised.
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/input/key.hpp"
#include "engine/reflect/type_registry.hpp"

namespace engine {
class Text;
}

namespace Tessel {

class DebugOptionsPanel : public engine::Component {
 public:
  static constexpr int kGestureFingers = 3;

  engine::Key openKey = engine::Key::F1;

  bool IsOpen() const;
  void Open();
  void Close();
  void Toggle();

  void ToggleForce60Fps();
  void DecreaseLevels();
  void IncreaseLevels();
  void Reset();

  // Reads every value into the panel's fields.
  void Refresh();

  void OnCreate() override;
  void OnFrame() override;
  void OnDestroy() override;

  // Authored fields and bound operations, for the type registry.
  static void Describe(engine::TypeBuilder<DebugOptionsPanel>& t);

 private:
  bool GestureStarted();

  // The visible part; inactive while the panel is closed.
  engine::Ref<engine::SceneObject> _window;
  engine::Ref<engine::Text> _baseSettingsCategory;
  engine::Ref<engine::Text> _playerDataCategory;
  // Shown while Force60Fps is on.
  engine::Ref<engine::SceneObject> _force60FpsCheckMark;
  engine::Ref<engine::Text> _levelsValue;

  // The gesture's fingers are down; it fires again only after they lift.
  bool _gestureHeld = false;
};

}  // namespace Tessel
