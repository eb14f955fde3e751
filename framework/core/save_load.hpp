#pragma once
// A component whose state can be saved to a record and put back from one (entity state files,
// level files).
#include <memory>

#include "framework/core/component_data.hpp"

namespace Tessel {

class ISaveLoad {
 public:
  virtual ~ISaveLoad() = default;
  // The component's state, or null when it has nothing to save. `name` is left to the caller.
  virtual std::unique_ptr<ComponentData> GetSaveData() = 0;
  // Applies a record made by GetSaveData (possibly after a trip through a file). A record of
  // another class is the caller's error and throws std::invalid_argument.
  virtual void SetSaveData(const ComponentData& componentData) = 0;
};

}  // namespace Tessel
