/*
 * Simulates a burst of particles on the CPU. Play fills the list, OnFrame ages and moves the
 * particles until they expire, and ColorOf and SizeOf derive the look from age alone. A non-empty
 * list is what counts as playing.
 */
#include "engine/render/particle_burst.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/reflect/type_builder.hpp"

PAWTRAIL_REFLECT(engine::ParticleBurst, "ParticleBurst") {
  t.Base<engine::Component>();
  t.Field("startColor", &engine::ParticleBurst::startColor);
  t.Field("count", &engine::ParticleBurst::count);
  t.Field("lifetime", &engine::ParticleBurst::lifetime);
  t.Field("speed", &engine::ParticleBurst::speed);
  t.Field("size", &engine::ParticleBurst::size);
  t.Field("gravity", &engine::ParticleBurst::gravity);
  t.Field("playOnActivate", &engine::ParticleBurst::playOnActivate);
  t.Field("destroyOnFinish", &engine::ParticleBurst::destroyOnFinish);
  t.Field("seed", &engine::ParticleBurst::seed);
}

namespace engine {

void ParticleBurst::Play() {
  // Its own generator: effects must not shift the game's shared random sequence.
  _random.Seed(static_cast<int32_t>(static_cast<uint32_t>(seed) + _plays++ * 7919u));
  _particles.clear();
  Vec3 origin = transform().Position();
  for (int i = 0; i < count; ++i) {
    // y is at least 0.2, so particles start upward and the direction cannot have zero length.
    Vec3 dir{_random.Range(-1.0f, 1.0f), _random.Range(0.2f, 1.0f), _random.Range(-1.0f, 1.0f)};
    float s = speed * _random.Range(0.5f, 1.0f);
    _particles.push_back({origin, dir.Normalized() * s, 0});
  }
}

Color ParticleBurst::ColorOf(const Particle& p) const {
  float t = lifetime > 0 ? Clamp01(p.age / lifetime) : 1;
  Color c = startColor;
  // Fades slowly at first: half way through, t * t is 0.25 and 75% of the alpha is left.
  c.a *= 1 - t * t;
  return c;
}

float ParticleBurst::SizeOf(const Particle& p) const {
  float t = lifetime > 0 ? Clamp01(p.age / lifetime) : 1;
  return size * (1 - 0.6f * t);
}

void ParticleBurst::OnActivate() {
  ActiveList<ParticleBurst>::Add(this, _activeSlot);
  if (playOnActivate) Play();
}

void ParticleBurst::OnDeactivate() { ActiveList<ParticleBurst>::Remove(this, _activeSlot); }

void ParticleBurst::OnFrame() {
  // Also limits destroyOnFinish to the frame in which the last particle expires; a list emptied by
  // Stop does not trigger it.
  if (_particles.empty()) return;
  float dt = Time::DeltaTime();
  for (Particle& p : _particles) {
    p.age += dt;
    p.velocity.y -= gravity * dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(_particles, [&](const Particle& p) { return p.age >= lifetime; });
  if (_particles.empty() && destroyOnFinish) Destroy(&sceneObject());
}

}  // namespace engine
