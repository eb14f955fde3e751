#pragma once
// The debug options panel's game-mode switch: its button toggles GameSettings.gameMode between
// Leash and Breadcrumbs, so both can be played without editing files. The dogs already chained
// show or hide their leashes at once; breadcrumbs laid from then on are marked (or not).
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/reflect/type_registry.hpp"

namespace engine {
class Text;
}

class GameModeOption : public engine::Component {
 public:
  void Toggle();
  // Writes the current mode into the value text.
  void Refresh();

  void OnActivate() override;

  static void Describe(engine::TypeBuilder<GameModeOption>& t);

 private:
  engine::Ref<engine::Text> _value;  // authored
};
