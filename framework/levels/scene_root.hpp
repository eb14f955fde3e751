#pragma once
// A marker for a scene's root object; it has no fields or behaviour, and nothing looks for it.
#include "engine/core/component.hpp"

namespace Tessel {

class SceneRoot : public engine::Component {};

}  // namespace Tessel
