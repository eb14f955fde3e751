#pragma once
// One emoji bubble over a dog ("Alert", "Happy"): a child object of the dog, shown and hidden by
// the dog's EmojisController.
#include <string>

#include "engine/core/component.hpp"

class Emoji : public engine::Component {
 public:
  std::string _id;  // authored

  const std::string& Id() const { return _id; }
};
