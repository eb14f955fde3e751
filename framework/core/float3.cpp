/*
 * Registers the three components as fields, which gives the record its keys.
 */
#include "framework/core/float3.hpp"

#include "engine/reflect/type_builder.hpp"

PAWTRAIL_REFLECT(Tessel::Float3, "Tessel.Float3") {
  t.Field("x", &Tessel::Float3::x);
  t.Field("y", &Tessel::Float3::y);
  t.Field("z", &Tessel::Float3::z);
}
