#pragma once
// A kind of thing an agent can perceive ("Prey", "Threat"), made as a data asset without fields:
// content/<path>.json holding {"type": "Tessel.AspectType"}. Its identity is the asset; its name
// (the file name, see engine::Asset::Name) is what Aspects::HasAspect compares.
#include "engine/core/content.hpp"

namespace Tessel {

class AspectType : public engine::Asset {};

}  // namespace Tessel
