/*
 * Keeps one mask of colliding layers per layer, with every pair allowed at first. Load collects
 * the listed layers in a separate table, then combines both directions of each pair into _rows,
 * which Collides and MaskFor read.
 */
#include "engine/physics/collision_matrix.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"

namespace engine {

namespace {
constexpr LayerMask kAll = ~LayerMask{0};
}

CollisionMatrix::CollisionMatrix() { _rows.fill(kAll); }

void CollisionMatrix::Load(const Json& settings, const Layers& layers, const std::string& fileLabel) {
  auto section = settings.find("collisionMatrix");
  // Without the section the current rows stay in force.
  if (section == settings.end()) return;
  std::array<LayerMask, Layers::kCount> allowed;
  allowed.fill(kAll);
  try {
    if (!section->is_object())
      throw ContentError(fileLabel, "collisionMatrix", "expected an object of layer lists, found " + JsonTypeName(*section));
    for (auto it = section->begin(); it != section->end(); ++it) {
      const std::string field = "collisionMatrix." + it.key();
      const int layer = layers.NameToLayer(it.key());
      if (layer < 0) throw ContentError(fileLabel, field, "unknown layer \"" + it.key() + "\"");
      if (!it->is_array()) throw ContentError(fileLabel, field, "expected a list of layer names, found " + JsonTypeName(*it));
      LayerMask mask = 0;
      for (const Json& name : *it) {
        // An entry that is not a string gets -1 too, so it ends in the same error as an unknown
        // name.
        const int other = name.is_string() ? layers.NameToLayer(name.get<std::string>()) : -1;
        if (other < 0)
          throw ContentError(fileLabel, field, "unknown layer " + (name.is_string() ? "\"" + name.get<std::string>() + "\"" : name.dump()));
        mask |= LayerMask{1} << other;
      }
      // An empty list leaves the mask at 0, so that layer collides with nothing.
      allowed[static_cast<size_t>(layer)] = mask;
    }
  } catch (const ContentError& e) {
    Log::Error(e.what());
    // _rows is written only after the whole section has been read, so an error halfway changes
    // nothing.
    return;
  }
  for (int a = 0; a < Layers::kCount; ++a) {
    LayerMask row = 0;
    // Needs both directions: if Boundary lists only Player, an unlisted Ground allows Boundary but
    // the pair is still dropped. The rows therefore come out symmetric.
    for (int b = 0; b < Layers::kCount; ++b)
      if ((allowed[static_cast<size_t>(a)] >> b & 1u) && (allowed[static_cast<size_t>(b)] >> a & 1u)) row |= LayerMask{1} << b;
    _rows[static_cast<size_t>(a)] = row;
  }
}

bool CollisionMatrix::Collides(int a, int b) const {
  if (a < 0 || b < 0 || a >= Layers::kCount || b >= Layers::kCount) return false;
  return (_rows[static_cast<size_t>(a)] >> b) & 1u;
}

LayerMask CollisionMatrix::MaskFor(int layer) const {
  if (layer < 0 || layer >= Layers::kCount) return 0;
  return _rows[static_cast<size_t>(layer)];
}

}  // namespace engine
