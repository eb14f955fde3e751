#pragma once
// A park hazard that hurts dogs (a cyclist, a mower, a beach ball) as a player comes to know it:
// it goes round or to and fro along its own track at an even pace, so once it has been seen on
// its track, where it will be in a few seconds is plain. The track is the hazard's path in world
// space; the tracker keeps where along it the hazard is (a fraction of its length, and which way
// it goes on a to-and-fro track), checks that against what it sees from time to time, and
// answers where the hazard will be `seconds` from now.
#include <array>
#include <optional>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/tween/path.hpp"

namespace engine {
class PathFollower;
}
class Obstacle;

namespace bot {

class HazardTrack {
 public:
  // Reads the hazard's track where it stands now; false for one without a path to follow.
  bool See(Obstacle& obstacle);
  // Moves the tracker on by a frame and, every so often, squares it with the hazard's position.
  void Update(float dt);

  bool Alive() const { return static_cast<bool>(_obstacle); }
  // Stopped by something it touches; it moves on a little after the touch ends.
  bool Stopped() const;
  // How long it has stood stopped, as seen frame by frame.
  float StoppedFor() const { return _stoppedFor; }
  engine::Vec3 Position() const { return _position; }
  // Which way it faces on the ground, and half its body across and along that way.
  engine::Vec3 Heading() const;
  float BodyHalfAcross() const { return _bodyAcross; }
  float BodyHalfAlong() const { return _bodyAlong; }
  // Whether a walker standing at `walker` touches it in front, where a touch stops it: then it
  // stands for as long as the walker does.
  bool HeldBy(const engine::Vec3& walker) const;
  // Where it will be, going on along its track.
  engine::Vec3 At(float seconds) const;
  // The box of the course its track covers.
  float NearZ() const { return _nearZ; }
  float FarZ() const { return _farZ; }
  float LeftX() const { return _leftX; }
  float RightX() const { return _rightX; }
  // Round and round (rather than to and fro): a walker goes round it rather than across.
  bool Loops() const { return !_yoyo; }
  // Half its size across the course (x) and along it (z); the larger one both ways for a hazard
  // that turns round its ring.
  float HalfX() const { return _halfX; }
  float HalfZ() const { return _halfZ; }

 private:
  float Advance(float fraction, float& direction, float seconds) const;
  void Resync();

  static constexpr int kSearchSteps = 64;

  engine::Ref<Obstacle> _obstacle;
  engine::Ref<engine::PathFollower> _follower;
  std::optional<engine::Path> _path;
  std::array<engine::Vec3, kSearchSteps + 1> _grid{};  // the track at even fractions, for Resync
  float _duration = 1;
  bool _yoyo = false;
  float _fraction = 0, _direction = 1;
  engine::Vec3 _position;
  float _nearZ = 0, _farZ = 0, _leftX = 0, _rightX = 0;
  float _halfX = 0.5f, _halfZ = 0.5f;
  float _bodyAcross = 0.5f, _bodyAlong = 0.5f;
  int _framesToResync = 0;
  float _stoppedFor = 0;
};

}  // namespace bot
