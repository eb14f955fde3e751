/*
 * Builds a path tween from the component's fields and steers it through a Ref that reads null once
 * the tween is freed. Start copies the settings into a new tween, so later changes to the fields
 * take effect with the next Start.
 */
#include "engine/tween/path_follower.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/reflect/type_builder.hpp"
#include "engine/tween/tweens.hpp"

namespace engine {

void PathFollower::OnCreate() {
  if (autoPlay) Start();
}

void PathFollower::OnDestroy() {
  if (PathTween* t = _tween.Get()) t->Kill();
}

// Does not end a tween already held, so call it when there is none or it has ended, as Play does.
PathTween& PathFollower::Start() {
  PathTween& t = Tweens::FollowPath(transform(), waypoints, duration, pathType, pathMode, resolution);
  t.SetOrientToPath(orientToPath);
  t.SetEase(ease).SetLoops(loops, loopType);
  _tween.Reset(&t);
  return t;
}

void PathFollower::Play() {
  PathTween* t = _tween.Get();
  // An ended tween can still be held until the module frees it, so a null check alone would resume
  // a dead one.
  if (!t || t->HasEnded()) t = &Start();
  t->Play();
}

void PathFollower::Pause() {
  if (PathTween* t = _tween.Get()) t->Pause();
}

bool PathFollower::IsPlaying() const {
  PathTween* t = _tween.Get();
  return t && t->IsPlaying();
}

}  // namespace engine

PAWTRAIL_REFLECT(engine::PathFollower, "PathFollower") {
  t.Base<engine::Component>();
  t.Field("waypoints", &engine::PathFollower::waypoints);
  t.Field("duration", &engine::PathFollower::duration);
  t.Field("pathType", &engine::PathFollower::pathType);
  t.Field("pathMode", &engine::PathFollower::pathMode);
  t.Field("resolution", &engine::PathFollower::resolution);
  t.Field("ease", &engine::PathFollower::ease);
  t.Field("loops", &engine::PathFollower::loops);
  t.Field("loopType", &engine::PathFollower::loopType);
  t.Field("orientToPath", &engine::PathFollower::orientToPath);
  t.Field("autoPlay", &engine::PathFollower::autoPlay);
  t.Method("Play", &engine::PathFollower::Play);
  t.Method("Pause", &engine::PathFollower::Pause);
}
