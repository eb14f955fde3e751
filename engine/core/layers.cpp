/*
 * Keeps the table of layer names and turns names into indices and bit masks; the static functions
 * use the current engine's table, so an Engine must exist.
 */
#include "engine/core/layers.hpp"

#include "engine/core/engine.hpp"

namespace engine {

Layers::Layers() { _names[0] = "Default"; }

void Layers::SetName(int layer, std::string name) {
  if (layer >= 0 && layer < kCount) _names[static_cast<size_t>(layer)] = std::move(name);
}

int Layers::NameToLayer(const std::string& name) const {
  // Without this, an empty name would match the first layer whose name is empty.
  if (name.empty()) return -1;
  for (int i = 0; i < kCount; ++i)
    if (_names[static_cast<size_t>(i)] == name) return i;
  return -1;
}

const std::string& Layers::LayerToName(int layer) const {
  // Static because the result is returned by reference and must outlive the call.
  static const std::string none;
  if (layer < 0 || layer >= kCount) return none;
  return _names[static_cast<size_t>(layer)];
}

LayerMask Layers::GetMask(std::initializer_list<const char*> names) const {
  LayerMask m = 0;
  for (const char* n : names) {
    int l = NameToLayer(n);
    // Unknown names add no bit; names found at layers 0 and 3 give 1 | 8 = 9.
    if (l >= 0) m |= 1u << l;
  }
  return m;
}

int Layers::ToIndex(const std::string& name) { return Engine::Instance()->GetLayers().NameToLayer(name); }
const std::string& Layers::ToName(int layer) { return Engine::Instance()->GetLayers().LayerToName(layer); }
LayerMask Layers::Mask(std::initializer_list<const char*> names) { return Engine::Instance()->GetLayers().GetMask(names); }

}  // namespace engine
