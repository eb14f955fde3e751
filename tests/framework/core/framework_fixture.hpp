#pragma once
// A headless engine with a service locator on its own object, and a journal that recording
// systems and components write "label:Event" lines into.
#include <string>
#include <vector>

#include "framework/core/service_locator.hpp"
#include "tests/support/engine_fixture.hpp"

namespace framework_testing {

inline std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

class FrameworkTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Journal().clear();
    engine::Time::SetFixedDeltaTime(100.0f);  // no physics steps unless a test asks for them
    locator = MakeObject("ServiceLocator")->AddComponent<Tessel::ServiceLocator>();
  }
  void TearDown() override {
    EngineTest::TearDown();
    Journal().clear();
  }
  // One fixed step in every frame.
  void StepPhysicsEveryFrame() {
    frameTime = 0.02f;
    engine::Time::SetFixedDeltaTime(0.02f);
  }
  int LogCount(const std::string& message) const {
    int n = 0;
    for (const auto& e : log->Entries()) n += e.message == message;
    return n;
  }

  Tessel::ServiceLocator* locator = nullptr;
};

}  // namespace framework_testing
