// Level files: any file builds what it validly names and reports the rest; one that cannot be
// read as a level builds nothing and gives one error line naming it.
#include <vector>

#include "engine/platform/files.hpp"
#include "framework/core/service_locator.hpp"
#include "framework/data/resources_system.hpp"
#include "framework/data/scene_data.hpp"
#include "framework/levels/level_loader_system.hpp"
#include "tests/fuzz/fuzz_environment.hpp"
#include "tests/fuzz/fuzz_targets.hpp"

namespace fuzzing {
namespace {

// Sets up the locator and the two systems a level load goes through. The database is given to the
// resources system before the loader is added.
struct Fixture {
  Fixture() {
    engine::Engine& engine = *Env().engine;
    engine.CreateObject("ServiceLocator")->AddComponent<Tessel::ServiceLocator>();
    auto* resources = Tessel::ServiceLocator::AddSystem<Tessel::ResourcesSystem>();
    resources->dataBase = engine.Content().LoadAsset<Tessel::ResourcesDataBase>("ResourcesDataBase");
    Tessel::ServiceLocator::AddSystem<Tessel::LevelLoaderSystem>();
    engine.Step(1.0f / 60);
  }
};

// Collects the loaded roots except the two service objects, which must outlive an input. The list
// also lets the caller destroy objects after the walk and not during it.
std::vector<engine::SceneObject*> Built() {
  std::vector<engine::SceneObject*> built;
  Env().engine->ForEachLoadedRoot([&](engine::SceneObject& root) {
    if (root.Name() != "ServiceLocator" && root.Name() != "PlayerDataSystem") built.push_back(&root);
  });
  return built;
}

}  // namespace

void LevelFile(const uint8_t* data, size_t size) {
  Environment& env = Env();
  // Made for the first input and never deleted, so all inputs share the same systems.
  static Fixture* fixture = new Fixture;
  (void)fixture;
  const std::string path = env.dataDir + "/fuzz.level";
  const std::string text = Text(data, size);
  engine::Files::WriteAllAtomic(path, text);
  bool readable = true;
  try {
    Tessel::ReadSceneData(text, path);
  } catch (const engine::ContentError&) {
    readable = false;
  }
  // Cleared after the trial read above, so the counts below cover the load alone.
  env.log->Clear();
  Tessel::LevelLoaderSystem::InternalLoadLevel(path);
  env.engine->Step(1.0f / 60);
  std::vector<engine::SceneObject*> built = Built();
  if (!readable) {
    Check(env.Errors() == 1, "an unreadable level file gave " + std::to_string(env.Errors()) + " error lines");
    Check(env.FirstError().find(path) != std::string::npos, "the error does not name the file: " + env.FirstError());
    Check(built.empty(), "an unreadable level file built objects");
  }
  // Anything left standing would be counted as built by the next input and fail its check for an
  // unreadable file.
  for (engine::SceneObject* o : built) env.engine->DestroyImmediate(o);
}

}  // namespace fuzzing
