#pragma once
// The heads-up display during a level: the level number (counting from 1), the dogs in hand
// (saved plus chained) over the dogs needed, the cookies collected (a counting UI_Number) and
// the back button, shown once the opening scroll has ended. Fed by the game events; zeroed at
// every level load. Escape, or the window losing focus, during play asks whether to leave. A plain component on the canvas, not a panel: the yard screen hides it.
#include "engine/core/component.hpp"
#include "engine/reflect/type_registry.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"

namespace Tessel {
class LinearProgressionSystem;
}
class CookiePickEvent;
class DogAddedEvent;
class DogRemovedEvent;
class DogSavedEvent;
class GoalZone;
class ScrollFinishEvent;
class UI_Number;

class UI_Hud : public engine::Component {
 public:
  static constexpr const char* kDogsText = "{0}/{1}";
  static constexpr int kDebugCookies = 20;

  void OnTapExit();

  int DogsSaved() const { return _dogsSaved; }
  int DogsLinked() const { return _dogsLinked; }
  int CookiesPicked() const { return _cookiesPicked; }

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnActivate() override;
  void OnDestroy() override;
  void OnFrame() override;
  void OnFocusChange(bool hasFocus) override;
  void OnPauseChange(bool paused) override;

  static void Describe(engine::TypeBuilder<UI_Hud>& t);

 private:
  void OnLevelLoaded();
  void OnCookiePick(const CookiePickEvent&);
  void OnDogAdded(const DogAddedEvent&);
  void OnDogRemoved(const DogRemovedEvent&);
  void OnDogSaved(const DogSavedEvent&);
  void OnScrollFinish(const ScrollFinishEvent&);
  bool IsPlaying() const;
  void UpdateUI();
  void ShowBackButton(bool show);

  engine::Ref<engine::Text> _levelText;
  engine::Ref<engine::Text> _dogsSavedText;
  engine::Ref<engine::Text> _cookiesText;
  engine::Ref<engine::Button> _backButton;
  int _dogsSaved = 0;
  int _dogsLinked = 0;
  int _cookiesPicked = 0;
  engine::Ref<GoalZone> _goalZone;
  Tessel::LinearProgressionSystem* _progressionSystem = nullptr;
  bool _isDirty = false;
  engine::Ref<UI_Number> _cookiesUiNumber;
  engine::Ref<UI_Number> _dogsUiNumber;
};
