#pragma once
// The authored form of a path tween: a component that moves its object along its waypoints
// (in the parent's space) from its creation on, unless `autoPlay` is off. Pause() and Play()
// hold and resume it; Play() on a path that has run out starts it again from where the object is.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/tween/path_tween.hpp"

namespace engine {

class PathFollower : public Component {
 public:
  std::vector<Vec3> waypoints;
  float duration = 5;
  PathType pathType = PathType::Linear;
  PathMode pathMode = PathMode::Open;
  int resolution = 10;
  Ease ease = Ease::Linear;
  int loops = -1;  // -1: forever
  LoopType loopType = LoopType::Restart;
  bool orientToPath = false;
  bool autoPlay = true;

  void Play();
  void Pause();
  bool IsPlaying() const;
  // The running path tween, or null before it starts and after it ends.
  PathTween* CurrentTween() const { return _tween.Get(); }

  void OnCreate() override;
  void OnDestroy() override;

 private:
  PathTween& Start();
  Ref<PathTween> _tween;
};

}  // namespace engine
