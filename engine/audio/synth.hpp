#pragma once
// The synthesiser: renders a SoundRecipe into a SoundBuffer. Deterministic: the same recipe gives
// the same samples on every platform (own sine, powers and noise; no library transcendental
// functions), so a run's sound can be replayed and compared byte for byte.
#include <memory>
#include <string>

#include "engine/audio/sound_buffer.hpp"
#include "engine/audio/sound_recipe.hpp"

namespace engine {

// The recipe's sound; null, with the reason in `problem` ("field layers[0].attack: ..."), for a
// recipe that fails SoundRecipe::Check.
std::shared_ptr<const SoundBuffer> RenderSound(const SoundRecipe& recipe, std::string* problem = nullptr);

}  // namespace engine
