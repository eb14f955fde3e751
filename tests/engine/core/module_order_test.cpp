// The loop calls modules in one fixed order, whichever joined first.
#include <gtest/gtest.h>

#include <functional>
#include <typeindex>

#include "engine/anim/animator_module.hpp"
#include "engine/input/input_module.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/render/renderer.hpp"
#include "engine/tween/tween_module.hpp"
#include "engine/ui/ui_module.hpp"
#include "tests/support/engine_fixture.hpp"

using testing_support::EngineTest;

namespace {

struct GameModuleA : engine::Module {};
struct GameModuleB : engine::Module {};

using Adder = std::function<void(engine::Engine&)>;
struct Kind {
  std::type_index type;
  Adder add;
};
template <class T>
Kind K() {
  return {typeid(T), [](engine::Engine& e) { e.GetOrAddModule<T>(); }};
}

class ModuleOrder : public EngineTest {
 protected:
  std::vector<std::type_index> Order() const {
    std::vector<std::type_index> out;
    for (size_t i = 0; i < engine->ModuleCount(); ++i) {
      // Through a reference: clang warns of typeid over an expression that calls a function.
      const auto& module = engine->ModuleAt(i);
      out.emplace_back(typeid(module));
    }
    return out;
  }
};

TEST_F(ModuleOrder, IsTheDocumentedOneWhateverOrderTheyJoinIn) {
  const std::vector<Kind> documented = {K<engine::InputModule>(),  K<engine::Renderer>(),    K<engine::UiModule>(),
                                        K<engine::PhysicsWorld>(), K<engine::TweenModule>(), K<engine::AnimatorModule>(),
                                        K<GameModuleA>(),          K<GameModuleB>()};
  // Join orders, as indexes into `documented`; game modules keep the order in which they joined.
  const std::vector<std::vector<size_t>> joinOrders = {
      {0, 1, 2, 3, 4, 5, 6, 7},
      {5, 4, 3, 2, 1, 0, 6, 7},
      {6, 3, 7, 5, 2, 4, 0, 1},
      {2, 6, 5, 0, 7, 3, 1, 4},
  };
  std::vector<std::type_index> expected;
  for (const Kind& k : documented) expected.push_back(k.type);
  for (const auto& order : joinOrders) {
    engine.reset();
    engine = std::make_unique<engine::Engine>(Options());
    for (size_t i : order) documented[i].add(*engine);
    EXPECT_EQ(Order(), expected) << "join order " << ::testing::PrintToString(order);
  }
}

struct CountingModule : engine::Module {
  int afterFrames = 0;
  void OnAfterFrame(float) override { ++afterFrames; }
};
// Adds a module that goes before it, as a component adding physics on first use does.
struct PhysicsOnFirstUse : CountingModule {
  void OnAfterFrame(float dt) override {
    CountingModule::OnAfterFrame(dt);
    engine::Engine::Instance()->GetOrAddModule<engine::PhysicsWorld>();
  }
};
struct Bystander : CountingModule {};

TEST_F(ModuleOrder, AModuleJoiningAheadOfTheOneRunningRunsNoModuleTwice) {
  auto* first = engine->AddModule<PhysicsOnFirstUse>();
  auto* after = engine->AddModule<Bystander>();
  StepFrames(1);
  EXPECT_EQ(first->afterFrames, 1);
  EXPECT_EQ(after->afterFrames, 1);
  ASSERT_EQ(engine->ModuleCount(), 3u);
  const auto& firstModule = engine->ModuleAt(0);
  EXPECT_EQ(std::type_index(typeid(firstModule)), std::type_index(typeid(engine::PhysicsWorld)));
}

}  // namespace
