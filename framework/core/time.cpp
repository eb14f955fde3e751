/*
 * Computes the game's frame time on each call, so a new scale counts at once.
 */
#include "framework/core/time.hpp"

#include "engine/core/time.hpp"

namespace Tessel {

float Time::GameDeltaTime() { return engine::Time::DeltaTime() * _gameTimeScale; }

}  // namespace Tessel
