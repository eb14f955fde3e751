#pragma once
// The root of the user interface in the game scene. On creation it registers every panel below
// it (inactive ones too) with the UISystem and makes itself the system's root. It also carries
// the three full-screen elements of the system's transitions:
//
//   _fadeImage        Image; its colour is the fade colour
//   _screenShotImage  RawImage; shows the frozen screen capture
//   _blurImage        BlurLayer (a RawImage) with its own Canvas; placed beneath the top panel
#include "engine/core/component.hpp"
#include "engine/reflect/type_registry.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/raw_image.hpp"

namespace Tessel {

class UISystem;

class UiRoot : public engine::Component {
 public:
  engine::Image* FadeImage() const { return _fadeImage.Get(); }
  engine::RawImage* ScreenCaptureImage() const { return _screenShotImage.Get(); }
  engine::RawImage* BlurImage() const { return _blurImage.Get(); }

  void OnCreate() override;

  // Authored fields, for the type registry.
  static void Describe(engine::TypeBuilder<UiRoot>& t);

 private:
  engine::Ref<engine::Image> _fadeImage;
  engine::Ref<engine::RawImage> _screenShotImage;
  engine::Ref<engine::RawImage> _blurImage;
  engine::Ref<UISystem> _uiSystem;
};

}  // namespace Tessel
