#pragma once
// The framework's settings data asset; the game's tuning asset derives from it.
#include "engine/core/content.hpp"

namespace Tessel {

class GameSettingsBase : public engine::Asset {
 public:
  // Caps the frame rate at 60 when GameSettingsSystem is created.
  bool force60Fps = false;
};

}  // namespace Tessel
