#pragma once
// A player that any run can switch on (`pawtrail --autoplay`). It reads the level as a person
// sees it (CourseView) and plays only through a person's input (TouchInput): the on-screen
// joystick to walk, taps on the buttons of the screens between walks (ScreenTaps). The game does
// not know it exists; call AfterFrame between frames and it queues the next frame's touches.
//
// How it walks a course, stretch by stretch (a stretch being the ground between two roads):
//   collect   the dogs waiting in the stretch, nearest first, and its cookies on the way,
//             keeping the chain out of the way of the park's hazards;
//   approach  the kerb of the next road from behind, so the chain lines up behind the walker;
//   wait      there until the traffic forecast says the whole chain gets across (see
//             traffic_forecast.hpp);
//   cross     straight over, not stopping until the last dog is off the road;
// and after the last road it walks into the home zone.
#include <array>
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "game/bot/course_view.hpp"
#include "game/bot/screen_taps.hpp"
#include "game/bot/touch_input.hpp"
#include "game/bot/trail.hpp"
#include "game/bot/traffic_forecast.hpp"

namespace engine {
class InputModule;
class SceneObject;
}  // namespace engine

namespace bot {

class Bot {
 public:
  // How long a careful player waits at one kerb before it calls the road closed.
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
  bool ChainAcrossHazardWay() const;
  // Whether a point lies on the way a hazard goes.
  bool OnHazardWay(const engine::Vec3& p) const;
  void SteerTowards(const engine::Vec3& goal, bool avoidHazards);
  // Where to head for on the way to `target` so as to pass ring hazards beside their rings.
  engine::Vec3 RouteAround(const engine::Vec3& from, const engine::Vec3& target);
  struct Sides {
    float left = -60, right = 60;
  };
  Sides VisibleSides();
  void SteerWorld(engine::Vec3 direction);
  // Reads where the hazards near the chain will be over the next seconds.
  void ForeseeHazards();
  // The least distance between those hazards and the chain if the walker goes `reach` units
  // along `direction` now.
  float HazardClearance(const engine::Vec3& direction, float reach);
  void NoteLosses();

  TouchInput _touch;
  ScreenTaps _screens;
  CourseView _view;
  engine::Ref<engine::SceneObject> _level;
  Phase _phase = Phase::Collect;
  int _road = 0;  // the next road to cross
  float _crossX = 0;
  double _waitingSince = 0;
  double _lastTime = 0;
  bool _levelOpen = false;
  std::string _trouble;
  int _lostSeen = 0;
  float _lastLossZ = 0;
  std::vector<ChainMember> _chain;
  std::vector<LaneSeen> _laneScratch;
  Trail _trail;
  static constexpr int kSamples = 31;
  static constexpr float kSampleStep = 0.15f;
  static constexpr int kMaxNearHazards = 6;
  std::array<std::array<engine::Vec3, kSamples>, kMaxNearHazards> _hazardAt{};
  std::array<engine::Vec3, kMaxNearHazards> _hazardSize{};  // half sizes
  int _nearHazards = 0;
  Sides _sides;
  double _sidesAt = -1e9;
  engine::Ref<engine::SceneObject> _target;  // the dog or cookie walked to
  bool _heldByHazard = false;  // the last step was a stand or a step aside for a hazard
  float _hazardZ = 0;
  double _targetSince = 0;
  float _targetBest = 0;  // the nearest the walker came to it
  std::vector<engine::Ref<engine::SceneObject>> _givenUp;  // targets it could not reach
};

}  // namespace bot
