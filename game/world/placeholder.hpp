#pragma once
// A simple model shown while authoring where a dog's skin will be made at run time. At creation
// it moves to its parent's origin; under a ModelSkin it goes away, unless `hideOnPlay` is off and
// GameSettings.usePlaceholders is on (the skin is then not made either, see ModelSkin). Elsewhere
// it stays.
#include "engine/core/component.hpp"
#include "engine/reflect/type_registry.hpp"

class Placeholder : public engine::Component {
 public:
  bool hideOnPlay = true;

  void OnCreate() override;

  static void Describe(engine::TypeBuilder<Placeholder>& t);
};
