#pragma once
// The home yard screen: shows the yard (MetaHome) with its three numbers, the saved dogs, the
// cookie stock and the cookies eaten per hour; its play button loads the current level, whose
// unloading closes the screen. At level index 0 (nothing won yet) it never shows the yard and
// starts the level straight away.
//
// Its object first runs when it is first opened, with a level always in the scene, so it does not
// take a level it finds then for one placed in the scene by hand (that would start the level a
// second time); levels come from the loader only.
#include "engine/core/scene_object.hpp"
#include "engine/reflect/type_registry.hpp"
#include "engine/ui/text.hpp"
#include "framework/ui/ui_panel.hpp"

class MetaChangeEvent;
class MetaHome;
class UI_Hud;

class UI_Meta : public Tessel::UIPanel {
 public:
  void OnCreate() override;
  void OnDestroy() override;
  void OnOpen() override;
  void Play();
  // The gear button: the settings screen over the yard.
  void OpenSettings();
  void ShowPlayButton(bool value);

  bool IsVisible() const { return _isVisible; }

  static void Describe(engine::TypeBuilder<UI_Meta>& t);

 private:
  void OnMetaChange(const MetaChangeEvent&);
  void OnLevelUnloaded();
  void Refresh();
  void ShowHud(bool show);

  engine::Ref<MetaHome> _metaHome;
  engine::Ref<engine::Text> _savedDogs;
  engine::Ref<engine::Text> _cookies;
  engine::Ref<engine::Text> _consumedCookiesPerHour;
  engine::Ref<UI_Hud> _hud;
  engine::Ref<engine::SceneObject> _playButton;
  bool _isVisible = false;
};
