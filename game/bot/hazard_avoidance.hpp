#pragma once
// How the walker keeps its chain out of the way of the park's hazards (see hazard_track.hpp):
// it passes a ring hazard beside its ring and crosses a to-and-fro one's way near an end of its
// run (RouteAround); it looks where the hazards near the chain will be over the next seconds and
// stands while walking on would bring one too near a dog; and once over a to-and-fro hazard's
// way with dogs still on it, it walks off that way straight, like off a road. It never waits
// for a hazard kept stopped by a touch (the walker in its way, a dog pressed against it): that
// one stands for as long as the chain does. At a kerb it judges the hazards just past the road
// with the crossing (ClearToCross).
#include <array>
#include <span>
#include <vector>

#include "engine/core/math.hpp"
#include "game/bot/traffic_forecast.hpp"

namespace bot {

class CourseView;
class HazardTrack;
class Trail;
class ViewEdges;

class HazardAvoidance {
 public:
  HazardAvoidance(const CourseView& view, const Trail& trail, ViewEdges& edges)
      : _view(view), _trail(trail), _edges(edges) {}

  // The ground direction to walk towards `goal` with `chain` (walker first), or zero to stand.
  // `pickUp`: the goal is a dog or cookie to walk over, not a place to stand at. Short of
  // `kerbZ` (a road's kerb ahead) the chain is not walked off a hazard's way straight.
  engine::Vec3 Steer(const engine::Vec3& goal, bool pickUp, std::span<const ChainMember> chain, float kerbZ);
  // Whether walking the chain straight on from now, over a road that ends at `roadFarZ` and on
  // past the hazards' ways it reaches before there is room to stop, keeps every dog out of the
  // hazards' way: false when a dog would walk right into one.
  bool ClearToCross(std::span<const ChainMember> chain, float roadFarZ);
  // The walker is steered without regard to hazards this frame.
  void Ignore() { _held = false; }
  // The last step was a stand or a step aside for a hazard, the first of those near z=HeldNearZ.
  bool Held() const { return _held; }
  float HeldNearZ() const { return _heldZ; }

 private:
  // Whether a point lies on the way a hazard goes.
  bool OnHazardWay(const engine::Vec3& p) const;
  // Which way along the course (+1 on, -1 back) the chain walks straight off a to-and-fro
  // hazard's way it is crossing on the way to `goal`; 0 when it is not on one.
  float WayOffHazardWay(const engine::Vec3& goal, std::span<const ChainMember> chain, float kerbZ) const;
  // Where to head for on the way to `target` so as to pass ring hazards beside their rings.
  engine::Vec3 RouteAround(const engine::Vec3& from, const engine::Vec3& target, bool pickUp);
  // Reads where the hazards near the chain will be over the next seconds.
  void ForeseeHazards(std::span<const ChainMember> chain);
  // The same for the hazards whose way crosses the band from `low` to `high` along the course,
  // `samples` of them ahead.
  void ForeseeHazards(float low, float high, int samples);
  // The least distance between those hazards and the chain if the walker goes `reach` units
  // along `direction` now.
  float HazardClearance(const engine::Vec3& direction, float reach, size_t chainSize);
  // Whether one of those hazards is kept stopped by what touches it, so that it stands for as
  // long as the chain does.
  bool KeptStopped(const engine::Vec3& walker) const;

  const CourseView& _view;
  const Trail& _trail;
  ViewEdges& _edges;
  static constexpr int kSamples = 31;     // how far ahead a step is judged
  static constexpr int kMaxSamples = 80;  // and a crossing, at most
  static constexpr float kSampleStep = 0.15f;
  static constexpr int kMaxNearHazards = 6;
  int _samples = kSamples;  // of the forecast read last
  std::array<std::array<engine::Vec3, kMaxSamples>, kMaxNearHazards> _hazardAt{};
  std::array<const HazardTrack*, kMaxNearHazards> _nearTrack{};
  std::array<engine::Vec3, kMaxNearHazards> _hazardSize{};  // half sizes
  std::array<int, kMaxNearHazards> _hazardQuiet{};  // samples it stands still for, stopped by a touch
  int _nearHazards = 0;
  std::vector<engine::Vec3> _places;  // HazardClearance's dog places, sample by sample
  struct BehindPlace {
    float distance;  // back along the trail from the walker
    size_t slot;     // in _places
  };
  std::vector<BehindPlace> _behind;
  std::vector<float> _behindDistance;
  std::vector<engine::Vec3> _behindAt;
  bool _held = false;
  double _heldSince = -1;  // game time the chain was first held back in a row of holds
  float _heldZ = 0;
};

}  // namespace bot
