#pragma once
// A leash drawn as a line from the walker to a dog, for templates that carry one.
#include "engine/core/component.hpp"
#include "engine/reflect/type_registry.hpp"

namespace engine {
class LineRenderer;
}
class Dog;
class PlayerController;

class Leash : public engine::Component {
 public:
  void OnCreate() override;
  void OnLateFrame() override;

  static void Describe(engine::TypeBuilder<Leash>& t);

 private:
  engine::Ref<PlayerController> _player;  // authored
  engine::Ref<Dog> _dog;                  // authored
  engine::Ref<engine::LineRenderer> _lineRenderer;
};
