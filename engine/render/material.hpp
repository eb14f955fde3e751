#pragma once
// How a surface looks: a colour, lit or unlit shading, and named float properties. The float
// "_Alpha", when present, is the surface's opacity (it overrides the colour's alpha, so setting
// both to the same value fades to exactly that value); otherwise the colour's alpha is.
// Surfaces with an opacity below 1 are drawn blended, after the opaque ones.
//
// In content: "material": {"color": "#d23c3c", "shading": "Unlit", "floats": {"_Alpha": 0.5}}
#include <string>
#include <utility>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/reflect/field_codec.hpp"

namespace engine {

enum class Shading { Lit, Unlit };

class Material {
 public:
  Color color = Color::White();
  Shading shading = Shading::Lit;

  bool HasFloat(const std::string& name) const;
  // The value, or `fallback` when the material has no such property.
  float GetFloat(const std::string& name, float fallback = 0) const;
  void SetFloat(const std::string& name, float value);
  const std::vector<std::pair<std::string, float>>& Floats() const { return _floats; }

  float Opacity() const;
  bool IsTransparent() const { return Opacity() < 0.999f; }
  bool operator==(const Material&) const = default;

 private:
  std::vector<std::pair<std::string, float>> _floats;  // few per material; a list beats a map
};

template <>
struct FieldCodec<Material> {
  static constexpr bool kIsReference = false;
  static void Write(const Material& v, Json& out, JsonWriteContext& ctx);
  static void Read(Material& v, const Json& in, JsonReadContext& c);
  static void Copy(const Material& s, Material& d, const CopyContext&) { d = s; }
};

}  // namespace engine
