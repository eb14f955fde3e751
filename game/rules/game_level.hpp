#pragma once
// The game's level: the Level component on the root of every level template. For now it only
// carries the level into play (its goal is initialised by Level::Init); the opening camera
// move, the win and the loss come with the level controller.
#include "framework/levels/level.hpp"

class GameLevel : public Tessel::Level {
 public:
  void End() override {}
  void OnLevelSucces() override {}
  void OnLevelFail() override {}
};
