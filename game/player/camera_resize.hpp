#pragma once
// Widens the camera's vertical field of view on screens narrower than the reference shape
// (`_aspectRatioBase`, width : height, 9 : 16 by default), and narrows it on wider ones, so that
// every screen shows about as much of the course sideways: the authored field of view is divided
// by (width / height) / (9 / 16). A 9 : 19.5 screen multiplies it by about 1.219. It is fitted at
// creation and again whenever the screen's shape changes (a window being resized).
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/reflect/type_registry.hpp"
#include "engine/render/camera.hpp"

class CameraResize : public engine::Component {
 public:
  // The field of view that fits a screen of the given width over height.
  float FittedFieldOfView(float authoredFieldOfView, float screenAspect) const;

  void OnCreate() override;
  void OnLateFrame() override;

  static void Describe(engine::TypeBuilder<CameraResize>& t);

 private:
  void Fit();

  engine::Vec2Int _aspectRatioBase{9, 16};
  engine::Ref<engine::Camera> _camera;
  float _authoredFieldOfView = 0;
  float _fittedAspect = 0;
};
