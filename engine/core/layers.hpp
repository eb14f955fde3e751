#pragma once
// Layer names (0 to 31) from the project settings content file, and layer masks.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>

namespace engine {

using LayerMask = uint32_t;

class Layers {
 public:
  static constexpr int kCount = 32;
  Layers();
  void SetName(int layer, std::string name);
  // -1 when no layer has the name.
  int NameToLayer(const std::string& name) const;
  const std::string& LayerToName(int layer) const;
  LayerMask GetMask(std::initializer_list<const char*> names) const;

  // Static access through the current engine.
  static int ToIndex(const std::string& name);
  static const std::string& ToName(int layer);
  static LayerMask Mask(std::initializer_list<const char*> names);

 private:
  std::array<std::string, kCount> _names;
};

}  // namespace engine
