#pragma once
// One-liners for particle bursts.
#include "engine/core/math.hpp"
#include "engine/render/particle_burst.hpp"

namespace Tessel::ParticlesExtensions {

// Every particle starts with this one colour, from the next burst on and for live particles.
inline void SetColor(engine::ParticleBurst& system, const engine::Color& color) { system.SetStartColor(color); }

}  // namespace Tessel::ParticlesExtensions
