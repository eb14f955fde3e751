// The panel system on a UiRoot read from content: registry, open stack, blur placement, the
// one-frame notifications, fades, captures and the error texts.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/content.hpp"
#include "engine/ui/ui.hpp"
#include "framework/ui/ui_system.hpp"
#include "tests/framework/core/framework_fixture.hpp"

#include "engine/reflect/type_builder.hpp"

using framework_testing::Journal;
using Tessel::UIPanel;
using Tessel::UISystem;
using V = std::vector<std::string>;

namespace ui_system_test {

// Writes the panel's own callbacks into the same journal as the system's events, under the
// object's name, so one list shows the order between the two kinds.
class RecordingPanel : public UIPanel {
 public:
  void OnOpen() override { Journal().push_back(sceneObject().Name() + ":OnOpen"); }
  void OnClose() override { Journal().push_back(sceneObject().Name() + ":OnClose"); }
};
class PanelA : public RecordingPanel {};
class PanelB : public RecordingPanel {};
// Derives from PanelA so that a lookup accepting subclasses would wrongly return it when PanelA is
// asked for.
class PanelASpecial : public PanelA {};
class AutoPanel : public RecordingPanel {};
// Reflected like the others but placed on no object here, so opening it must fail for want of a
// registered panel, not for want of type information.
class NeverRegistered : public UIPanel {};

}  // namespace ui_system_test

using namespace ui_system_test;

PAWTRAIL_REFLECT(RecordingPanel, "Tests.RecordingPanel") { t.Base<UIPanel>(); }
PAWTRAIL_REFLECT(PanelA, "Tests.PanelA") { t.Base<RecordingPanel>(); }
PAWTRAIL_REFLECT(PanelB, "Tests.PanelB") { t.Base<RecordingPanel>(); }
PAWTRAIL_REFLECT(PanelASpecial, "Tests.PanelASpecial") { t.Base<PanelA>(); }
PAWTRAIL_REFLECT(AutoPanel, "Tests.AutoPanel") { t.Base<RecordingPanel>(); }
PAWTRAIL_REFLECT(NeverRegistered, "Tests.NeverRegistered") { t.Base<UIPanel>(); }

namespace {

// Panels start inactive and disabled, as authored screens do.
std::string PanelJson(const std::string& name, const std::string& type, int order, bool blur,
                      const std::string& extra = "") {
  // The text in extra is pasted straight after the blurBackground value, so a non-empty one must
  // begin with a comma. The object starts inactive and the panel disabled, which lets the tests
  // see which of the two flags each step changes.
  return R"({"name": ")" + name + R"(", "active": false, "components": [{"type": "Canvas", "fields": {"sortingOrder": )" +
         std::to_string(order) + R"(}}, {"type": ")" + type + R"(", "enabled": false, "fields": {"blurBackground": )" +
         (blur ? "true" : "false") + extra + "}}]}";
}

class PanelSystem : public framework_testing::FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    // The system is added before a test builds its root, and the three handlers write to the
    // journal next to the panels' own entries. A handler that is not added here would leave its
    // event out of every expected list.
    ui = locator->AddSystem<UISystem>();
    ui->OnOpen.Add([](UIPanel* p) { Journal().push_back("OnOpen(" + p->sceneObject().Name() + ")"); });
    ui->OnClose.Add([](UIPanel* p) { Journal().push_back("OnClose(" + p->sceneObject().Name() + ")"); });
    ui->OnCloseAll.Add([] { Journal().push_back("OnCloseAll"); });
  }

  // Builds the root with its three helper objects first and the given panels after them. Without
  // capture, the reference to the shot image is left out but the Shot object stays, so child
  // positions are the same in both cases. An empty panel list adds no comma, which keeps the JSON
  // valid.
  void MakeRoot(const std::string& panels, bool withCapture = true) {
    std::string json = R"({"name": "UiRoot", "components": [{"type": "Canvas"}, {"type": "Tessel.UiRoot", "fields":
        {"_fadeImage": "fade", "_blurImage": "blur")" +
                       std::string(withCapture ? R"(, "_screenShotImage": "shot")" : "") + R"(}}], "children": [
        {"name": "Blur", "id": "blur", "active": false, "components": [{"type": "Canvas"}, {"type": "BlurLayer"}]},
        {"name": "Shot", "id": "shot", "active": false, "components": [{"type": "RawImage"}]},
        {"name": "Fade", "id": "fade", "active": false, "components": [{"type": "Image", "fields": {"color": "#336699ff"}}]})" +
                       (panels.empty() ? "" : ", " + panels) + "]}";
    root = engine->Adopt(engine->Content().ReadObject(engine::Json::parse(json), "ui_system_test"));
    ASSERT_NE(root, nullptr);
  }
  // Three panels with sorting orders 10, 20 and 30, of which A alone asks for the blur. The gaps
  // make it plain which panel a blur order of 9 or 19 was derived from.
  void MakeStandardRoot() {
    MakeRoot(PanelJson("A", "Tests.PanelA", 10, true) + ", " + PanelJson("B", "Tests.PanelB", 20, false) + ", " +
             PanelJson("Special", "Tests.PanelASpecial", 30, false));
  }

  // These accessors go by child position: Blur is 0, Shot 1 and Fade 2. A helper object inserted
  // before them in MakeRoot would shift them all.
  engine::SceneObject& Blur() { return *root->Children()[0]; }
  int BlurOrder() { return Blur().GetComponent<engine::Canvas>()->SortingOrder(); }
  engine::RawImage& Shot() { return *root->Children()[1]->GetComponent<engine::RawImage>(); }
  engine::Image& Fade() { return *root->Children()[2]->GetComponent<engine::Image>(); }

  UISystem* ui = nullptr;
  engine::SceneObject* root = nullptr;
};

TEST_F(PanelSystem, TheBlurLayerSitsOneBelowTheTopPanelAndOnlyForAPanelThatAsksForIt) {
  MakeStandardRoot();
  EXPECT_EQ(ui->Root(), root->GetComponent<Tessel::UiRoot>());
  EXPECT_EQ(ui->GetSortOrder(), 0);

  PanelA* a = ui->Open<PanelA>();
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(a->sceneObject().ActiveSelf());
  EXPECT_TRUE(Blur().ActiveSelf());
  // One below A's canvas: 10 - 1 = 9.
  EXPECT_EQ(BlurOrder(), 9);

  ui->Open<PanelB>();
  EXPECT_FALSE(Blur().ActiveSelf());
  // B does not ask for the blur, so the layer is hidden, yet it is still moved: 20 - 1 = 19.
  // Placement and visibility are therefore separate steps of opening.
  EXPECT_EQ(BlurOrder(), 19);
  EXPECT_EQ(ui->GetSortOrder(), 20);

  // The layer is placed while B is still on the stack, so it stays at 19 and does not go to 9 for
  // A. The sort order is read after the pop and gives A's 10.
  ui->Close();
  EXPECT_FALSE(Blur().ActiveSelf()) << "closing never shows the blur again for the new top panel";
  EXPECT_EQ(BlurOrder(), 19) << "placed before the pop";
  EXPECT_EQ(ui->GetSortOrder(), 10);
  EXPECT_TRUE(ui->IsPanelOpened<PanelA>());
  EXPECT_FALSE(ui->IsPanelOpened<PanelB>());
}

TEST_F(PanelSystem, NotificationsArriveOneFrameLaterAndEnableOrDisableThePanel) {
  MakeStandardRoot();
  PanelA* a = ui->Open<PanelA>();
  // Opening activates the object at once, but enabling the component and both notifications wait
  // for the next frame.
  EXPECT_FALSE(a->Enabled());
  EXPECT_TRUE(Journal().empty());
  StepFrames(1);
  EXPECT_EQ(Journal(), (V{"A:OnOpen", "OnOpen(A)"}));
  EXPECT_TRUE(a->Enabled());

  Journal().clear();
  ui->Close();
  EXPECT_FALSE(a->sceneObject().ActiveSelf()) << "deactivated at once";
  EXPECT_TRUE(a->Enabled());
  StepFrames(1);
  // A was the only open panel, so the notice that all are closed follows its own two. The
  // component stays enabled until these are delivered.
  EXPECT_EQ(Journal(), (V{"A:OnClose", "OnClose(A)", "OnCloseAll"}));
  EXPECT_FALSE(a->Enabled());
  EXPECT_TRUE(ui->IsAnyPanelOpened()) << "counts every open since creation";
}

TEST_F(PanelSystem, OpenAndCloseInOneFrameNotifyOpenThenCloseAndEndDisabled) {
  MakeStandardRoot();
  PanelA* a = ui->Open<PanelA>();
  ui->Close();
  StepFrames(1);
  // Neither call notifies by itself, so both sets wait for the same frame and arrive in call
  // order. The close comes last, which is why the panel ends disabled.
  EXPECT_EQ(Journal(), (V{"A:OnOpen", "OnOpen(A)", "A:OnClose", "OnClose(A)", "OnCloseAll"}));
  EXPECT_FALSE(a->Enabled());
  EXPECT_FALSE(a->sceneObject().ActiveSelf());
}

TEST_F(PanelSystem, CloseTakesTheTopPanelWhicheverPanelAsks) {
  MakeStandardRoot();
  PanelA* a = ui->Open<PanelA>();
  PanelB* b = ui->Open<PanelB>();
  // The routine runs on A, but the close it leads to takes B off the top. A's object goes inactive
  // while its stack entry remains, hence a count of 1 and not 0.
  a->StartRoutine(a->PlayOutAnimation());
  StepFrames(1);
  EXPECT_FALSE(b->sceneObject().ActiveSelf()) << "B was on top";
  EXPECT_FALSE(a->sceneObject().ActiveSelf()) << "A deactivates itself";
  EXPECT_TRUE(ui->IsPanelOpened<PanelA>()) << "but stays on the stack";
  EXPECT_EQ(ui->OpenPanelCount(), 1);
}

TEST_F(PanelSystem, GetFindsTheExactClassOnlyAndAReopenedPanelIsPushedAgain) {
  MakeStandardRoot();
  ui->Open<PanelASpecial>();
  EXPECT_EQ(ui->Get<PanelA>(), nullptr) << "a subclass is not its base";
  EXPECT_NE(ui->Get<PanelASpecial>(), nullptr);

  PanelA* a = ui->Open<PanelA>();
  ui->Open<PanelA>();
  // The special panel plus PanelA twice makes 3 entries. One close removes a single entry, so
  // PanelA is still found through its first one.
  EXPECT_EQ(ui->OpenPanelCount(), 3);
  ui->Close();
  EXPECT_EQ(ui->Get<PanelA>(), a) << "the earlier entry is still open";
}

TEST_F(PanelSystem, AnAutoOpenPanelOpensItselfOnItsFirstFrame) {
  // Written out by hand because PanelJson would make the object inactive and the panel disabled,
  // and this panel has to run a frame in order to open itself.
  MakeRoot(R"({"name": "Auto", "components": [{"type": "Canvas", "fields": {"sortingOrder": 40}},
              {"type": "Tests.AutoPanel", "fields": {"autoOpen": true, "blurBackground": true}}]})");
  EXPECT_FALSE(ui->IsAnyPanelOpened());
  StepFrames(1);
  EXPECT_TRUE(ui->IsPanelOpened<AutoPanel>());
  EXPECT_EQ(BlurOrder(), 39);
  // The opening happened during the first frame, so its notifications need this second one.
  StepFrames(1);
  EXPECT_EQ(Journal(), (V{"Auto:OnOpen", "OnOpen(Auto)"}));
}

TEST_F(PanelSystem, MisuseIsReportedWithItsOwnErrorAndChangesNothing) {
  MakeStandardRoot();
  EXPECT_EQ(ui->Open<NeverRegistered>(), nullptr);
  EXPECT_EQ(LogCount("UI: Panel of type Tests.NeverRegistered not found"), 1);
  EXPECT_FALSE(ui->IsAnyPanelOpened());

  // Shown by hand, since no panel is open: otherwise the check that a refused close still hides
  // the blur would pass without proving anything.
  Blur().SetActive(true);
  ui->Close();
  EXPECT_EQ(LogCount("UISystem: you have tried to Close a panel that is already closed"), 1);
  EXPECT_FALSE(Blur().ActiveSelf()) << "hidden all the same";

  // A second panel of a registered class is refused; destroying it leaves the first registered.
  engine::SceneObject* twin = MakeObject("TwinA");
  twin->AddComponent<engine::Canvas>();
  PanelA* second = twin->AddComponent<PanelA>();
  ui->Register(second);
  EXPECT_EQ(LogCount("UI: Panel of type Tests.PanelA is already registered"), 1);
  engine->DestroyImmediate(twin);
  ASSERT_NE(ui->Open<PanelA>(), nullptr);
  EXPECT_EQ(ui->Get<PanelA>()->sceneObject().Name(), "A");
  // One error each for the unknown panel, the extra close and the second registration; the last
  // open must add none.
  EXPECT_EQ(log->Count(engine::LogLevel::Error), 3);
}

TEST_F(PanelSystem, ACaptureWithoutCaptureImageIsAnErrorAndNothingIsCaptured) {
  MakeRoot("", false);
  ui->ShowScreenCapture();
  StepFrames(2);
  EXPECT_EQ(LogCount("FAIL traying to show screenshot No screenshot RawImage found in UI."), 1);
  EXPECT_FALSE(ui->ScreenCapture());
}

TEST_F(PanelSystem, FadeOutEndsOpaqueAndFadeInCallsBackBeforeHidingTheImage) {
  MakeRoot("");
  int outCalls = 0;
  ui->FadeOut(0.1f, [&] { ++outCalls; });
  EXPECT_TRUE(Fade().sceneObject().ActiveSelf());
  EXPECT_FLOAT_EQ(Fade().GetColor().a, 0);
  // Red is 0x33, which is 51 of 255, or 0.2. The authored alpha is ff, so the 0 above shows that
  // the fade sets alpha itself and leaves the colour alone.
  EXPECT_FLOAT_EQ(Fade().GetColor().r, 0.2f) << "its own colour";
  StepFrames(12);
  EXPECT_EQ(outCalls, 1);
  EXPECT_FLOAT_EQ(Fade().GetColor().a, 1);
  EXPECT_TRUE(Fade().sceneObject().ActiveSelf()) << "stays up until the fade in";

  bool activeInCallback = false;
  // The callback records the image's state at the moment it is called; a check after the frames
  // could not tell whether hiding came before or after it.
  ui->FadeIn(0.1f, [&] { activeInCallback = Fade().sceneObject().ActiveSelf(); });
  StepFrames(12);
  EXPECT_TRUE(activeInCallback);
  EXPECT_FALSE(Fade().sceneObject().ActiveSelf());
  EXPECT_FLOAT_EQ(Fade().GetColor().a, 0);
}

TEST_F(PanelSystem, AZeroDissolveReleasesTheCaptureAndCallsBackInTheSameCall) {
  MakeRoot("");
  ui->ShowScreenCapture();
  EXPECT_FALSE(Shot().sceneObject().ActiveSelf()) << "shown only once the frame is captured";
  StepFrames(1);
  ASSERT_TRUE(ui->ScreenCapture()) << "headless, the capture is a black image";
  EXPECT_EQ(Shot().GetTexture(), ui->ScreenCapture());
  EXPECT_TRUE(Shot().sceneObject().ActiveSelf());
  // A weak pointer, so the test does not keep the texture alive itself. It expires only when the
  // last owner has let go.
  std::weak_ptr<engine::Texture> capture = ui->ScreenCapture();

  int calls = 0;
  ui->HideScreenCapture(0, [&] { ++calls; });
  // No frame is stepped after the call, so a callback put off to the next frame would leave this
  // at 0.
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(Shot().sceneObject().ActiveSelf());
  EXPECT_FALSE(Shot().GetTexture());
  EXPECT_TRUE(capture.expired()) << "released";
}

TEST_F(PanelSystem, ANewCaptureReleasesThePreviousOne) {
  MakeRoot("");
  ui->ShowScreenCapture();
  StepFrames(1);
  std::weak_ptr<engine::Texture> first = ui->ScreenCapture();
  ui->ShowScreenCapture();
  StepFrames(1);
  EXPECT_TRUE(first.expired());
  ASSERT_TRUE(ui->ScreenCapture());
  std::weak_ptr<engine::Texture> second = ui->ScreenCapture();

  int calls = 0;
  // With a real duration the callback runs while the image still holds its texture. The release is
  // checked after the frames, through the weak pointer.
  ui->HideScreenCapture(0.05f, [&] {
    ++calls;
    EXPECT_TRUE(Shot().GetTexture()) << "called back before the capture goes";
  });
  StepFrames(6);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(second.expired());
  EXPECT_FALSE(Shot().sceneObject().ActiveSelf());
}

}  // namespace
