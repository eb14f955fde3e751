#pragma once
// A small one-shot burst of particles (pick-up effects): `count` specks fly out from the object's
// position in random directions, fall, shrink and fade over `lifetime` seconds of game time.
// It plays when activated (unless `playOnActivate` is off) and can destroy its object when done.
#include <cstdint>
#include <vector>

#include "engine/core/active_list.hpp"
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/random.hpp"

namespace engine {

class ParticleBurst : public Component {
 public:
  Color startColor = Color::White();
  int count = 16;
  float lifetime = 0.6f;
  float speed = 3;
  float size = 0.15f;
  float gravity = 6;  // downward acceleration, units per second squared
  bool playOnActivate = true;
  bool destroyOnFinish = false;
  int32_t seed = 0;   // same seed, same burst

  struct Particle {
    Vec3 position;
    Vec3 velocity;
    float age = 0;
  };

  // Sets the colour every particle starts with, from the next burst on and for live particles.
  void SetStartColor(const Color& c) { startColor = c; }
  void Play();
  void Stop() { _particles.clear(); }
  bool IsPlaying() const { return !_particles.empty(); }
  const std::vector<Particle>& Particles() const { return _particles; }
  // Colour and size of a particle at its age.
  Color ColorOf(const Particle& p) const;
  float SizeOf(const Particle& p) const;

  void OnActivate() override;
  void OnDeactivate() override;
  void OnFrame() override;

 private:
  ActiveSlot<ParticleBurst> _activeSlot;
  std::vector<Particle> _particles;
  RandomGenerator _random;
  uint32_t _plays = 0;
};

}  // namespace engine
