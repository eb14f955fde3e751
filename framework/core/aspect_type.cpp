#include "framework/core/aspect_type.hpp"

PAWTRAIL_REFLECT(Tessel::AspectType, "Tessel.AspectType") { t.Base<engine::Asset>(); }
