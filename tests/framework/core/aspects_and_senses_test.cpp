// Aspects registered from content templates, and senses reporting through the real loop.
#include <gtest/gtest.h>

#include "framework/core/aspect_manager.hpp"
#include "framework/core/aspects.hpp"
#include "framework/core/sense.hpp"
#include "framework/core/update_system.hpp"
#include "tests/framework/content_folder_fixture.hpp"

#include "engine/reflect/type_builder.hpp"

using framework_testing::ContentFolderTest;
using framework_testing::Journal;
using Tessel::AspectManager;
using Tessel::AspectType;
using V = std::vector<std::string>;

namespace senses_test {

// Perceives whatever the test puts in `visible`, and counts its detections.
class Nose : public Tessel::Sense {
 public:
  // The rate is the time in seconds between detections. The frame counts in the Senses tests are
  // worked out from this half second and their 0.2 s frames.
  Nose() {
    _detectionRate = 0.5f;
    updateable = true;
  }
  // Plain pointers: take an object out of here before destroying it, or the next detection would
  // hand on a dead one.
  std::vector<engine::SceneObject*> visible;
  int detections = 0;

 protected:
  // Only fills the list with what is perceived now; the enter, stay and exit reports are left to
  // the base class.
  void UpdateSense(ObjectList& detectedObjects) override {
    ++detections;
    for (engine::SceneObject* o : visible) detectedObjects.emplace_back(o);
  }
};

}  // namespace senses_test

PAWTRAIL_REFLECT(senses_test::Nose, "SensesTest.Nose") { t.Base<Tessel::Sense>(); }

class AspectsTest : public ContentFolderTest {
 protected:
  // The base has to boot the engine before its content can be asked for assets. The two Prey files
  // lie in different folders and give two assets with one name, which the tests use to tell
  // comparing by name from comparing by asset.
  void SetUp() override {
    ContentFolderTest::SetUp();
    for (const char* path : {"aspects/Prey", "aspects/Threat", "more/Prey"})
      WriteContent(std::string(path) + ".json", R"({"type": "Tessel.AspectType"})");
    // Refers to aspects/Prey, so copies of this template register under prey and not under
    // otherPrey.
    WriteContent("Resources/Rabbit.json", R"({"name": "Rabbit", "components": [
        {"type": "Tessel.Aspects", "fields": {"_aspectTypes": [{"asset": "aspects/Prey"}]}}]})");
    prey = engine->Content().LoadAsset<AspectType>("aspects/Prey");
    threat = engine->Content().LoadAsset<AspectType>("aspects/Threat");
    otherPrey = engine->Content().LoadAsset<AspectType>("more/Prey");
    ASSERT_TRUE(prey && threat && otherPrey);
  }
  AspectType *prey = nullptr, *threat = nullptr, *otherPrey = nullptr;
};

TEST_F(AspectsTest, CopiesRegisterUnderTheirAspectsUntilTheyAreDestroyed) {
  // A type that was never registered yields null, not an empty list, so callers have to check
  // before using the result.
  EXPECT_EQ(AspectManager::GetObjectsWithAspect(prey), nullptr) << "never registered";
  engine::SceneObject* rabbit = engine::Instantiate(*engine->Content().LoadTemplate("Rabbit"));
  engine::SceneObject* second = engine::Instantiate(*engine->Content().LoadTemplate("Rabbit"));
  AspectManager::ObjectList* list = AspectManager::GetObjectsWithAspect(prey);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->size(), 2u);
  // The list keeps the order of registration, so the first copy is in front.
  EXPECT_EQ((*list)[0].Get(), rabbit);
  EXPECT_EQ(AspectManager::GetObjectsWithAspect(threat), nullptr);

  engine::Destroy(rabbit);
  engine::Destroy(second);
  // Destroy is not relied on to act at once; the frame lets it take effect before the list is
  // checked.
  StepFrames(1);
  // A caller may keep the pointer: the list object stays the same while its entries come and go.
  EXPECT_EQ(AspectManager::GetObjectsWithAspect(prey), list) << "the same live list";
  EXPECT_TRUE(list->empty()) << "emptied, not removed";
}

TEST_F(AspectsTest, HasAspectComparesByNameAndAddAspectKeepsNamesUnique) {
  // Asks the template itself, of which no copy was made, so HasAspect must work without any
  // registration.
  auto* aspects = engine->Content().LoadTemplate("Rabbit")->GetComponent<Tessel::Aspects>();
  EXPECT_TRUE(aspects->HasAspect(prey));
  EXPECT_TRUE(aspects->HasAspect(otherPrey)) << "another asset with the same name";
  EXPECT_FALSE(aspects->HasAspect(threat));

  engine::SceneObject* fox = MakeObject("Fox");
  // Switched off before the component is added, so nothing registers while the list is being
  // edited. Registration comes with SetActive(true) below.
  fox->SetActive(false);
  auto* foxAspects = fox->AddComponent<Tessel::Aspects>();
  EXPECT_FALSE(foxAspects->HasAspect(prey)) << "an empty list";
  foxAspects->AddAspect(threat);
  foxAspects->AddAspect(prey);
  // Refused because an aspect named Prey is already in the list, which leaves two entries and not
  // three.
  foxAspects->AddAspect(otherPrey);
  EXPECT_EQ(foxAspects->AspectTypes().size(), 2u);
  foxAspects->RemoveAspect(otherPrey);
  EXPECT_EQ(foxAspects->AspectTypes().size(), 2u) << "removes only that very asset";
  foxAspects->RemoveAspect(prey);
  // Registers what the list holds now. Only threat is left, and prey was removed before it ever
  // registered, so its lookup below still gives null.
  fox->SetActive(true);
  EXPECT_EQ(AspectManager::GetObjectsWithAspect(threat)->size(), 1u);
  EXPECT_EQ(AspectManager::GetObjectsWithAspect(prey), nullptr);
}

TEST_F(AspectsTest, RemovingFromATypeNeverAddedIsAnError) {
  engine::SceneObject* rabbit = MakeObject("Rabbit");
  const engine::Object* context = nullptr;
  // The text of the message does not name the object, so a sink of the test's own catches the
  // entry's context. It writes to a local variable and must be removed before the test returns.
  const int sink = engine::Log::AddSink([&](const engine::LogEntry& e) { context = e.context; });
  AspectManager::Remove(rabbit, threat);
  engine::Log::RemoveSink(sink);
  EXPECT_EQ(log->Messages(engine::LogLevel::Error), (V{"Aspect not found"}));
  EXPECT_EQ(context, rabbit);
}

class Senses : public framework_testing::FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    // The update system is in place and the locator's first frame is over before the nose exists,
    // so that frame does not count towards its first period.
    Tessel::ServiceLocator::AddSystem<Tessel::UpdateSystem>();
    frameTime = 0.2f;
    StepFrames(1);  // the locator's ready frame
    nose = MakeObject("Dog")->AddComponent<senses_test::Nose>();
    // Subscribes to all three callbacks with one lambda body and tells them apart by address. The
    // kind is captured by value, since the loop's variable is gone when the callback fires.
    for (auto* callback : {&nose->OnEnterDetection, &nose->OnStayDetection, &nose->OnExitDetection}) {
      const char* kind = callback == &nose->OnEnterDetection ? "enter " : callback == &nose->OnStayDetection ? "stay " : "exit ";
      callback->Add([kind](engine::SceneObject* go) { Journal().push_back(kind + go->Name()); });
    }
  }
  senses_test::Nose* nose = nullptr;
};

// Frames of 0.2 s pass the 0.5 s period on every third frame, so detections fall on frames 3 and
// 6.
TEST_F(Senses, DetectionRunsOnceThePeriodIsExceededAndTheCountRestarts) {
  StepFrames(2);  // 0.2 s, 0.4 s
  EXPECT_EQ(nose->detections, 0);
  StepFrames(1);  // 0.6 s
  EXPECT_EQ(nose->detections, 1);
  StepFrames(2);  // the remainder was dropped: 0.2 s, 0.4 s
  EXPECT_EQ(nose->detections, 1);
  StepFrames(1);
  EXPECT_EQ(nose->detections, 2);
}

TEST_F(Senses, ObjectsAreReportedAsEnteredStayedAndExited) {
  engine::SceneObject* a = MakeObject("A");
  engine::SceneObject* b = MakeObject("B");
  engine::SceneObject* c = MakeObject("C");
  nose->visible = {a, b};
  // Three frames are exactly one detection, here and in the two rounds below.
  StepFrames(3);
  EXPECT_EQ(Journal(), (V{"enter A", "enter B"}));
  Journal().clear();
  nose->visible = {b, c};
  StepFrames(3);
  // Compared with the round before, B is still there, C is new and A is missing. Exits are
  // reported after the objects that are present.
  EXPECT_EQ(Journal(), (V{"stay B", "enter C", "exit A"}));
  Journal().clear();
  // Cleared before C is destroyed, so the nose never passes on a dead pointer. B and C were both
  // present in the last round, yet only B can still be reported as leaving.
  nose->visible = {};
  engine->DestroyImmediate(c);
  StepFrames(3);
  EXPECT_EQ(Journal(), (V{"exit B"})) << "a destroyed object is not reported";
}
