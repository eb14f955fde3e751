#pragma once
// The base of every component's saved state: entity state files and level files hold one such
// record per component. A component returns its own subclass (Entity::Data, for example);
// files name the subclass in a "$type" tag, so it is read back as itself.
#include <string>

namespace Tessel {

struct ComponentData {
  virtual ~ComponentData() = default;
  // Full class name of the component that produced the record; filled in by the collector.
  std::string name;
};

}  // namespace Tessel
