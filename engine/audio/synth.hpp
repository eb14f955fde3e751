#pragma once
// The synthesiser: renders a SoundRecipe into a SoundBuffer. Deterministic: the same recipe gives
// the same samples on every platform (own sine, powers and noise; no library transcendental
// functions), so a run's sound can be replayed and compared byte for byte.
#include <cstddef>
#include <memory>
#include <string>

#include "engine/audio/sound_buffer.hpp"
#include "engine/audio/sound_recipe.hpp"

namespace engine {

// The recipe's sound; null, with the reason in `problem` ("field layers[0].attack: ..."), for a
// recipe that fails SoundRecipe::Check.
std::shared_ptr<const SoundBuffer> RenderSound(const SoundRecipe& recipe, std::string* problem = nullptr);
// The number of samples RenderSound makes of the recipe, found without making them; 0, with the
// reason in `problem`, for a recipe that fails its check.
size_t SoundLength(const SoundRecipe& recipe, std::string* problem = nullptr);

}  // namespace engine
