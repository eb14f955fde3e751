#pragma once
// Pops one of a dog's emoji bubbles for some seconds. A newer Show replaces the bubble and its
// timer at once, so only the last bubble shown is ever visible.
//
//   dog->GetComponent<EmojisController>()->Show("Alert", 2);
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "game/dogs/emoji.hpp"

class EmojisController : public engine::Component {
 public:
  std::vector<engine::Ref<Emoji>> _emojis;  // authored: the dog's bubbles, children of the dog

  void Show(const std::string& id, int time);
  void Hide();
  // The first bubble with that id, or null.
  Emoji* FindEmoji(const std::string& id) const;
  Emoji* VisibleEmoji() const { return _visibleEmoji.Get(); }

  void OnCreate() override;

 private:
  engine::Ref<Emoji> _visibleEmoji;
};
