#pragma once
// Keeps its object facing the first enabled camera (its +z axis towards the camera, world up as
// up), so an emoji bubble reads from any side.
#include "engine/core/component.hpp"
#include "engine/render/camera.hpp"

class Billboard : public engine::Component {
 public:
  void OnActivate() override;
  void OnFrame() override;

 private:
  engine::Ref<engine::Camera> _camera;
};
