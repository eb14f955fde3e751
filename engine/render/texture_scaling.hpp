#pragma once
// Shrinking an image: each new pixel is the area-weighted average of the pixels it covers, with
// colours weighted by their alpha (so clear pixels lend no colour to an edge). Drawing large
// and shrinking is how a still image gets smooth edges from a renderer without multisampling.
#include <memory>

#include "engine/render/texture.hpp"

namespace engine {

// `width` and `height` between 1 and the source's size; null otherwise.
std::shared_ptr<Texture> ScaledDown(const Texture& source, int width, int height);

}  // namespace engine
