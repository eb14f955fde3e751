/*
 * Refits the camera from a stored copy of its authored field of view, so repeated window changes
 * do not compound. OnCreate takes that copy before the first Fit overwrites the live value.
 */
#include "game/player/camera_resize.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/reflect/type_builder.hpp"
#include "engine/render/screen.hpp"

// An authored 60 on a 3 : 4 screen is divided by 0.75 / 0.5625, giving 45. A zero base height or a
// non-positive aspect returns the authored value unchanged.
float CameraResize::FittedFieldOfView(float authoredFieldOfView, float screenAspect) const {
  if (_aspectRatioBase.y == 0 || screenAspect <= 0) return authoredFieldOfView;
  const float reference = static_cast<float>(_aspectRatioBase.x) / static_cast<float>(_aspectRatioBase.y);
  return authoredFieldOfView / (screenAspect / reference);
}

void CameraResize::OnCreate() {
  _camera = GetComponent<engine::Camera>();
  if (!_camera) return;
  _authoredFieldOfView = _camera->fieldOfView;
  Fit();
}

void CameraResize::OnLateFrame() {
  if (_camera && engine::Screen::Aspect() != _fittedAspect) Fit();
}

// Both callers check _camera first; this method does not.
void CameraResize::Fit() {
  _fittedAspect = engine::Screen::Aspect();
  _camera->fieldOfView = FittedFieldOfView(_authoredFieldOfView, _fittedAspect);
}

void CameraResize::Describe(engine::TypeBuilder<CameraResize>& t) {
  t.Base<engine::Component>();
  t.Field("_aspectRatioBase", &CameraResize::_aspectRatioBase);
}

PAWTRAIL_REFLECT(CameraResize, "CameraResize") { CameraResize::Describe(t); }
