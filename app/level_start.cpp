/*
 * Starts a level once the game is ready and reports what was built. AfterFrame, polled between
 * frames, makes a single request through the loader; the loader's event then sets the flag that
 * Instantiated returns, and callers wait for it before reading CourseLines.
 */
#include "app/level_start.hpp"

#include <cstdio>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "framework/core/service_locator.hpp"
#include "framework/data/linear_progression_system.hpp"
#include "framework/levels/level_loader_system_base.hpp"
#include "game/rules/level_generator.hpp"

namespace app {

// The handler captures `this`, so it must come off the loader before this object goes.
LevelStart::~LevelStart() {
  if (auto* loader = Tessel::ServiceLocator::GetSystem<Tessel::LevelLoaderSystemBase>())
    loader->OnLevelInstantiated.Remove(_subscription);
}

void LevelStart::AfterFrame() {
  if (_requested) return;
  Tessel::ServiceLocator* locator = Tessel::ServiceLocator::IsAlive() ? Tessel::ServiceLocator::Instance() : nullptr;
  if (!locator || !locator->GameLoaded()) return;
  // Set ahead of the lookup, so a missing system is logged once, not every frame.
  _requested = true;
  auto* progression = Tessel::ServiceLocator::GetSystem<Tessel::LinearProgressionSystem>();
  auto* loader = Tessel::ServiceLocator::GetSystem<Tessel::LevelLoaderSystemBase>();
  if (!progression || !loader) {
    engine::Log::Error("No level is started: the start-up scene lacks a LinearProgressionSystem or a level loader");
    return;
  }
  if (_level) progression->SetCurrentLevel(*_level);
  // Subscribed before Load, so a level instantiated during that call is still noticed.
  _subscription = loader->OnLevelInstantiated.Add([this] { _instantiated = true; });
  loader->Load(progression->GetCurrentLevel());
}

// Empty when no object is tagged "Level" or it holds no generator; main reports that as a failure.
std::vector<std::string> LevelStart::CourseLines() const {
  std::vector<std::string> lines;
  engine::SceneObject* root = engine::Engine::Instance()->FindWithTag("Level");
  LevelGenerator* generator = root ? root->GetComponentInChildren<LevelGenerator>() : nullptr;
  if (!generator) return lines;
  for (const LevelSection* section : generator->PlacedSections()) {
    const engine::SceneObject& object = section->sceneObject();
    char z[32];
    std::snprintf(z, sizeof z, "%g", static_cast<double>(object.transform().Position().z));
    lines.push_back((object.TemplatePath().empty() ? object.Name() : object.TemplatePath()) + " " + z);
  }
  return lines;
}

}  // namespace app
