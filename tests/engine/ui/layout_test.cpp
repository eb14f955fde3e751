// Surfaces scale the reference resolution to the screen; anchors, pivot, size and position place
// elements; transform scales work about the pivot; nested surfaces lay out like elements.
#include <gtest/gtest.h>

#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "tests/engine/ui/ui_fixture.hpp"

using engine::Rect;
using engine::RectTransform;
using engine::Vec2;
using testing_support::UiTest;

namespace {

// A bottom-centred button, a bar across the top with 40-unit margins, and a full-screen panel.
constexpr const char* kHud = R"([{"name": "Root", "components": [{"type": "Canvas"}], "children": [
  {"name": "Panel", "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}}]},
  {"name": "Play", "components": [{"type": "RectTransform",
     "fields": {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0], "position": [0, 120], "size": [600, 180]}}]},
  {"name": "Bar", "components": [{"type": "RectTransform",
     "fields": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "position": [0, -40], "size": [-80, 200]}}]}
]}])";

void ExpectRect(const Rect& got, const Rect& want, const char* what) {
  EXPECT_NEAR(got.min.x, want.min.x, 0.01f) << what;
  EXPECT_NEAR(got.min.y, want.min.y, 0.01f) << what;
  EXPECT_NEAR(got.max.x, want.max.x, 0.01f) << what;
  EXPECT_NEAR(got.max.y, want.max.y, 0.01f) << what;
}

struct ScreenCase {
  const char* label;
  Vec2 screen;
  Rect panel, play, bar;
};

}  // namespace

class Layout : public UiTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(Layout, ElementsKeepTheirPlaceAcrossScreens) {
  const ScreenCase& c = GetParam();
  ASSERT_NE(LoadObjects(kHud), nullptr);
  SetScreen(c.screen.x, c.screen.y);
  ExpectRect(Get<RectTransform>("Panel").ScreenRect(), c.panel, "panel");
  ExpectRect(Get<RectTransform>("Play").ScreenRect(), c.play, "play");
  ExpectRect(Get<RectTransform>("Bar").ScreenRect(), c.bar, "bar");
}

INSTANTIATE_TEST_SUITE_P(
    Screens, Layout,
    ::testing::Values(
        // The reference screen: one pixel per unit.
        ScreenCase{"9:16 reference", {1080, 1920}, {{0, 0}, {1080, 1920}}, {{240, 120}, {840, 300}}, {{40, 1680}, {1040, 1880}}},
        // Half the pixels: everything halves.
        ScreenCase{"9:16 small", {540, 960}, {{0, 0}, {540, 960}}, {{120, 60}, {420, 150}}, {{20, 840}, {520, 940}}},
        // A taller phone: the width fits, the extra height goes between bottom and top.
        ScreenCase{"taller phone", {1080, 2340}, {{0, 0}, {1080, 2340}}, {{240, 120}, {840, 300}}, {{40, 2100}, {1040, 2300}}},
        // A landscape desktop window: the height fits (factor 0.5625), the width stretches.
        ScreenCase{"landscape", {1920, 1080}, {{0, 0}, {1920, 1080}}, {{791.25f, 67.5f}, {1128.75f, 168.75f}},
                   {{22.5f, 945}, {1897.5f, 1057.5f}}}),
    [](const ::testing::TestParamInfo<ScreenCase>& i) {
      std::string s = i.param.label;
      for (char& ch : s) if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return s;
    });

TEST_F(UiTest, ScaleWorksAboutThePivotAndChildrenFollowIt) {
  ASSERT_NE(LoadObjects(R"([{"name": "Root", "components": [{"type": "Canvas"}], "children": [
    {"name": "Badge", "scale": [2, 2, 1], "components": [{"type": "RectTransform",
       "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "position": [100, 100], "size": [50, 20]}}],
     "children": [{"name": "Label", "components": [{"type": "RectTransform",
       "fields": {"anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "size": [10, 10]}}]},
                  {"name": "Group"}]}]}])"),
            nullptr);
  SetScreen(540, 960);  // half a pixel per unit
  // The badge grows from its bottom-left pivot at (100, 100) units = (50, 50) pixels: 50 x 20
  // units at 2 x 0.5 pixels per unit.
  ExpectRect(Get<RectTransform>("Badge").ScreenRect(), {{50, 50}, {100, 70}}, "badge");
  // The label sits in the badge's top-right corner and is scaled with it.
  ExpectRect(Get<RectTransform>("Label").ScreenRect(), {{90, 60}, {100, 70}}, "label");
  // Without a RectTransform an object covers its parent.
  auto group = engine::UiLayout::PlacementOf(Object("Group"));
  ASSERT_TRUE(group.has_value());
  ExpectRect(group->ScreenRect(), {{50, 50}, {100, 70}}, "group");
}

TEST_F(UiTest, OffsetsAreTheOtherWayToSayPositionAndSize) {
  auto* o = MakeObject("O");
  auto* rt = o->AddComponent<RectTransform>();
  rt->anchorMin = {0, 0};
  rt->anchorMax = {1, 1};
  rt->pivot = {0.25f, 0.5f};
  rt->SetOffsets({10, 20}, {-30, -40});
  EXPECT_EQ(rt->OffsetMin(), Vec2(10, 20));
  EXPECT_EQ(rt->OffsetMax(), Vec2(-30, -40));
  ExpectRect(rt->LocalRectIn({{0, 0}, {1000, 500}}), {{10, 20}, {970, 460}}, "inset");
}

TEST_F(UiTest, ANestedSurfaceIsLaidOutLikeAnElementAndSortsOnItsOwn) {
  ASSERT_NE(LoadObjects(R"([{"name": "Root", "components": [{"type": "Canvas", "fields": {"sortingOrder": 0}}], "children": [
    {"name": "Back", "components": [{"type": "Image"}]},
    {"name": "Popup", "components": [{"type": "Canvas", "fields": {"sortingOrder": 20}},
       {"type": "RectTransform", "fields": {"size": [800, 600]}}],
     "children": [{"name": "Face", "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}},
                                                  {"type": "Image"}]}]},
    {"name": "Front", "components": [{"type": "Image"}]}]}])"),
            nullptr);
  ExpectRect(Get<RectTransform>("Face").ScreenRect(), {{140, 660}, {940, 1260}}, "face");
  const auto& surfaces = Ui().Layout().Surfaces();
  ASSERT_EQ(surfaces.size(), 2u);
  EXPECT_EQ(&surfaces[0].canvas->sceneObject(), &Object("Root"));
  ASSERT_EQ(surfaces[0].elements.size(), 2u) << "the popup's face belongs to the popup's surface";
  EXPECT_EQ(&surfaces[0].elements[0].graphic->sceneObject(), &Object("Back"));
  EXPECT_EQ(&surfaces[0].elements[1].graphic->sceneObject(), &Object("Front"));
  EXPECT_EQ(surfaces[1].sortingOrder, 20);
  ASSERT_EQ(surfaces[1].elements.size(), 1u);

  Get<engine::Canvas>("Popup").SetSortingOrder(-1);
  EXPECT_EQ(&Ui().Layout().Surfaces()[0].canvas->sceneObject(), &Object("Popup"));
}

// Ties of sorting order go by the hierarchy, not by when a surface last became active: a panel
// shown again does not jump over its equals.
TEST_F(UiTest, SurfacesOfEqualOrderStayInHierarchyOrderHoweverTheyWereShown) {
  ASSERT_NE(LoadObjects(R"([
    {"name": "First", "components": [{"type": "Canvas", "fields": {"sortingOrder": 5}}], "children": [
      {"name": "Inner", "components": [{"type": "Canvas", "fields": {"sortingOrder": 5}}]}]},
    {"name": "Second", "components": [{"type": "Canvas", "fields": {"sortingOrder": 5}}]}])"),
            nullptr);
  ASSERT_NE(LoadObjects(R"([{"name": "Later", "components": [{"type": "Canvas", "fields": {"sortingOrder": 5}}]}])", "Other"),
            nullptr);
  auto order = [&] {
    std::vector<std::string> names;
    for (const auto& s : Ui().Layout().Surfaces()) names.push_back(s.canvas->sceneObject().Name());
    return names;
  };
  const std::vector<std::string> hierarchy{"First", "Inner", "Second", "Later"};
  EXPECT_EQ(order(), hierarchy) << "a parent before its child, the scene loaded later last";
  Object("First").SetActive(false);
  EXPECT_EQ(order(), (std::vector<std::string>{"Second", "Later"}));
  Object("First").SetActive(true);
  EXPECT_EQ(order(), hierarchy);
  Get<engine::Canvas>("Second").SetEnabled(false);
  Get<engine::Canvas>("Second").SetEnabled(true);
  EXPECT_EQ(order(), hierarchy);
}
