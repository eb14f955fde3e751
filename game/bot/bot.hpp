#pragma once
// A player that any run can switch on (`pawtrail --autoplay`). It reads the level as a person
// sees it (CourseView) and plays only through a person's input (TouchInput): the on-screen
// joystick to walk, taps on the buttons of the screens between walks (ScreenTaps). The game does
// not know it exists; call AfterFrame between frames and it queues the next frame's touches.
//
// How it walks a course, stretch by stretch (a stretch being the ground between two roads):
//   collect   the dogs of the stretch the plan over the whole course asks for (dog_plan.hpp:
//             the goal's dogs are taken as near home as they wait), nearest first, keeping
//             the chain out of the way of the park's hazards (cookies are taken only where
//             the walker goes anyway);
//   approach  the kerb of the next road from behind, so the chain lines up behind the walker;
//   wait      there until no car in sight meets the chain on its way over and the chance
//             that one still to come does is small, a chance taken more readily the longer it
//             has waited, and sooner still when little of the level's time is left for each
//             road ahead (see traffic_forecast.hpp); a car held there for good by something
//             in front of it stands, and one standing across the way over is crossed behind;
//   cross     straight over, not stopping until the last dog is off the road;
// and after the last road it walks into the home zone, the chain first and the last stretch's
// dogs fetched alone after. Still short of the goal, it goes back alone as far as one trip needs
// to make up the dogs still missing (dog_plan.hpp), straight to the one waiting farthest back in
// that stretch (a lone walker fears neither cars nor hazards), and on from there; a dog that
// joins on the way back ends the trip where it is, and a stretch found empty sends it on back
// to the next one where dogs wait.
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "game/bot/course_view.hpp"
#include "game/bot/dog_plan.hpp"
#include "game/bot/hazard_avoidance.hpp"
#include "game/bot/screen_taps.hpp"
#include "game/bot/touch_input.hpp"
#include "game/bot/trail.hpp"
#include "game/bot/traffic_forecast.hpp"
#include "game/bot/view_edges.hpp"

namespace engine {
class InputModule;
class SceneObject;
}  // namespace engine

namespace bot {

class Bot {
 public:
  // A wait at one kerb this long is told as the trouble of a level lost in it: no gap.
  static constexpr double kGiveUpWaiting = 60;

  explicit Bot(engine::InputModule& input);

  void AfterFrame();
  // Takes the thumb off the screen and does nothing else this frame.
  void KeepStill() { _touch.Lift(); }
  // Why the current level is going badly, for the report; empty when nothing is known.
  std::string Trouble() const;

 private:
  enum class Phase { Collect, Approach, Wait, Cross, Home };

  void StartLevel(engine::SceneObject& root);
  void Walk(double now);
  void JudgeTheGoal();
  void ReadChain();
  int CurrentStretch() const;
  bool InStretch(float z, int stretch) const;
  // The next thing to walk to in this stretch; false when none is left.
  bool NextTarget(int stretch, engine::Vec3& target);
  // The stretch a point along the course lies in: the number of roads behind it.
  int StretchOf(float z) const;
  bool GivenUp(const engine::SceneObject& object) const;
  // Whether the plan wants the chain to take more dogs in this stretch.
  bool WantsMoreDogs(int stretch);
  // The dogs waiting in each stretch, short of home and not given up, into _waitingScratch.
  void CountWaiting();
  // The dogs the home zone still lacks for the goal.
  int StillNeeded() const;
  // "only N dogs within reach for the M still needed (...); " when waiting dogs the goal needs
  // are out of the walker's reach, else empty.
  std::string OutOfReach() const;
  // Walks back to the stretch the plan went back for; false once there.
  bool GoBack();
  // Keeps `object` as the target while the walker gets nearer to it (at `distance` now); false
  // when it has been given up.
  bool StillPatient(engine::SceneObject& object, float distance);
  void SteerTowards(const engine::Vec3& goal, bool avoidHazards);
  Sides VisibleSides();
  void SteerWorld(engine::Vec3 direction);
  void NoteLosses();

  TouchInput _touch;
  ScreenTaps _screens;
  CourseView _view;
  engine::Ref<engine::SceneObject> _level;
  double _levelStart = 0;  // game time the level came in
  Phase _phase = Phase::Collect;
  int _road = 0;  // the next road to cross
  float _crossX = 0;
  bool _lineUpAgain = false;  // back from the kerb to line the chain up behind a new _crossX
  double _waitingSince = 0;
  // Where and when the walker last got on, and a step aside from something solid.
  engine::Vec3 _progressAt;
  double _progressSince = 0;
  double _sidestepUntil = 0;
  float _sidestep = 0;
  bool _walking = false;  // the last frame's touch steers the walker somewhere
  double _lastTime = 0;
  bool _levelOpen = false;
  std::string _trouble;
  int _lostSeen = 0;
  float _lastLossZ = 0;  // where the dog that ran away last was hit
  std::vector<engine::Ref<Dog>> _runAway;
  std::vector<ChainMember> _chain;
  std::vector<LaneSeen> _laneScratch;
  Trail _trail;
  ViewEdges _edges;
  HazardAvoidance _hazards{_view, _trail, _edges};
  engine::Ref<engine::SceneObject> _target;  // the dog walked to
  double _targetSince = 0;
  float _targetBest = 0;  // the nearest the walker came to it
  std::vector<engine::Ref<engine::SceneObject>> _givenUp;  // targets it could not reach
  DogPlan _plan;
  bool _goingBack = false;  // alone, to the stretch `_road` for dogs left there
  bool _tookChainHomeFirst = false;  // over the last road, before the last stretch's dogs
  bool _bringingChainIn = false;     // that walk home
  std::vector<int> _waitingScratch;  // dogs waiting per stretch
};

}  // namespace bot
