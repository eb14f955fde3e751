/*
 * Looks up and sets a material's named floats and translates the whole material to and from JSON.
 * The floats sit in a list searched from the front, and the reader adds them through SetFloat, so
 * a name occurs at most once. Reading works over an existing material: properties absent from the
 * JSON keep the values they had.
 */
#include "engine/render/material.hpp"

#include <nlohmann/json.hpp>

namespace engine {

bool Material::HasFloat(const std::string& name) const {
  for (auto& [n, v] : _floats)
    if (n == name) return true;
  return false;
}

float Material::GetFloat(const std::string& name, float fallback) const {
  for (auto& [n, v] : _floats)
    if (n == name) return v;
  return fallback;
}

void Material::SetFloat(const std::string& name, float value) {
  for (auto& [n, v] : _floats)
    if (n == name) {
      v = value;
      return;
    }
  // New names go to the end, so the list keeps first-set order, which the defaulted operator==
  // compares as well.
  _floats.emplace_back(name, value);
}

// With "_Alpha" 0.5 and colour alpha 0.2 this gives 0.5; without "_Alpha" it gives 0.2. The clamp
// turns a value such as 1.5 into 1.
float Material::Opacity() const { return Clamp01(GetFloat("_Alpha", color.a)); }

void FieldCodec<Material>::Write(const Material& v, Json& out, JsonWriteContext& ctx) {
  out = Json::object();
  FieldCodec<Color>::Write(v.color, out["color"], ctx);
  FieldCodec<Shading>::Write(v.shading, out["shading"], ctx);
  Json floats = Json::object();
  for (auto& [n, f] : v.Floats()) floats[n] = f;
  out["floats"] = std::move(floats);
}

void FieldCodec<Material>::Read(Material& v, const Json& in, JsonReadContext& c) {
  if (!in.is_object()) c.Fail("expected a material object, found " + JsonTypeName(in));
  for (auto it = in.begin(); it != in.end(); ++it) {
    JsonReadContext::Scope s(c, it.key());
    if (it.key() == "color") {
      FieldCodec<Color>::Read(v.color, *it, c);
    } else if (it.key() == "shading") {
      FieldCodec<Shading>::Read(v.shading, *it, c);
    } else if (it.key() == "floats") {
      if (!it->is_object()) c.Fail("expected an object of named numbers, found " + JsonTypeName(*it));
      for (auto f = it->begin(); f != it->end(); ++f) {
        JsonReadContext::Scope fs(c, f.key());
        if (!f->is_number()) c.Fail("expected a number, found " + JsonTypeName(*f));
        v.SetFloat(f.key(), f->get<float>());
      }
    } else if (!c.allowUnknownFields) {
      c.Fail("unknown material property (known: color, shading, floats)");
    }
  }
}

}  // namespace engine
