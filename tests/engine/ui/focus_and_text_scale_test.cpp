// Keyboard focus among the buttons a tap could reach, and larger text that grows only as far
// as its rectangle lets it.
#include <gtest/gtest.h>

#include "engine/input/input_module.hpp"
#include "tests/engine/ui/ui_fixture.hpp"

using engine::Button;
using engine::Key;
using testing_support::UiTest;

namespace {

// Three buttons in two rows (A and B side by side on top, C below) and a fourth, D, under a
// cover on a higher surface.
constexpr const char* kButtons = R"([
  {"name": "Panel", "components": [{"type": "Canvas", "fields": {"sortingOrder": 1}}], "children": [
    {"name": "C", "components": [{"type": "RectTransform", "fields": {"position": [0, -300], "size": [400, 160]}},
                                 {"type": "Image"}, {"type": "Button"}]},
    {"name": "B", "components": [{"type": "RectTransform", "fields": {"position": [250, 0], "size": [400, 160]}},
                                 {"type": "Image", "fields": {"shape": "RoundedRect", "cornerRadius": 40}}, {"type": "Button"}]},
    {"name": "A", "components": [{"type": "RectTransform", "fields": {"position": [-250, 0], "size": [400, 160]}},
                                 {"type": "Image"}, {"type": "Button"}]},
    {"name": "D", "components": [{"type": "RectTransform", "fields": {"position": [0, 700], "size": [400, 160]}},
                                 {"type": "Image"}, {"type": "Button"}]}]},
  {"name": "Upper", "components": [{"type": "Canvas", "fields": {"sortingOrder": 5}}], "children": [
    {"name": "Cover", "components": [{"type": "RectTransform", "fields": {"position": [0, 700], "size": [600, 300]}},
                                     {"type": "Image"}]}]}
])";

// Plays key presses through the input module, as a keyboard would, and reads back which button has
// the focus and which were clicked.
class FocusTest : public UiTest {
 protected:
  // Plays one full key press and returns once it is over: the key goes down on the next frame and
  // up on the one after. At frame 7 that means down at 8 and up at 9.
  void Press(Key key, bool shift = false) {
    auto* input = engine->GetOrAddModule<engine::InputModule>();
    engine::InputEvent down;
    down.key = key;
    down.frame = engine::Time::FrameCount() + 1;
    std::vector<engine::InputEvent> events{down};
    if (shift) {
      engine::InputEvent s = down;
      s.key = Key::LeftShift;
      // Shift goes in front of the key, so that it is already held when the key's own event is
      // handled in the same frame.
      events.insert(events.begin(), s);
    }
    // Walks over a copy, because appending the releases to the vector being walked would
    // invalidate the iteration.
    for (engine::InputEvent e : std::vector<engine::InputEvent>(events)) {
      e.down = false;
      e.frame = *down.frame + 1;
      events.push_back(e);
    }
    input->AddScript(events);
    // Two frames, one for the downs and one for the ups. With fewer, the key would still be held
    // when the next Press begins.
    StepFrames(2);
  }
  // Gives a name instead of a pointer, with "none" for no focus, so that a failed check prints
  // something readable.
  std::string Focused() {
    Button* b = Ui().Focus().Focused();
    return b ? b->sceneObject().Name() : "none";
  }
  int clicks = 0;
  std::string lastClicked;
  // Adds a listener that feeds the shared counter, so clicks is the sum over all counted buttons
  // and lastClicked names the latest. The name is kept as a bare pointer and must outlive the
  // listener; the string literals passed here do.
  void Count(const char* name) {
    Get<Button>(name).AddListener([this, name] {
      ++clicks;
      lastClicked = name;
    });
  }
};

}  // namespace

TEST_F(FocusTest, TabGoesInReadingOrderOverReachableButtonsOnlyAndReturnPresses) {
  ASSERT_NE(LoadObjects(kButtons), nullptr);
  // D is counted too, so a click that wrongly reached it would show in lastClicked or in the sum.
  for (const char* n : {"A", "B", "C", "D"}) Count(n);
  EXPECT_EQ(Focused(), "none");
  EXPECT_FALSE(Ui().Focus().RingShown());

  std::vector<std::string> order;
  // Four presses for three reachable buttons, so the last one shows the wrap from C back to A.
  for (int i = 0; i < 4; ++i) {
    Press(Key::Tab);
    order.push_back(Focused());
  }
  // The content lists C, B, A, D, so this order can only come from the places on the screen: the
  // upper row from left to right, then the lower one.
  EXPECT_EQ(order, (std::vector<std::string>{"A", "B", "C", "A"})) << "D lies under the cover";
  // The focus is on A, the first, so going back wraps to C, the last.
  Press(Key::Tab, true);
  EXPECT_EQ(Focused(), "C") << "Shift+Tab goes back";
  Press(Key::Return);
  EXPECT_EQ(lastClicked, "C");
  Press(Key::Space);
  // Return and Space each clicked the focused C once.
  EXPECT_EQ(clicks, 2);

  Object("Cover").SetActive(false);
  // C is centred at x = 0 with A at -250 and B at 250 in the row above, so both are equally far. D
  // lies straight above as well, but farther off.
  Press(Key::UpArrow);
  EXPECT_EQ(Focused(), "A") << "up from C: the nearest straight ahead (A and B tie, A comes first)";
  Press(Key::RightArrow);
  EXPECT_EQ(Focused(), "B");
  Press(Key::UpArrow);
  EXPECT_EQ(Focused(), "D") << "reachable once the cover is gone";

  // A focused button that goes out of reach loses the focus; nothing is pressed for it.
  Object("D").SetActive(false);
  Press(Key::Return);
  EXPECT_EQ(lastClicked, "C");
  EXPECT_NE(Focused(), "D");
}

TEST_F(FocusTest, NoKeyReachesAnUnfocusableButtonAndTheRingSurroundsTheButtonsShape) {
  ASSERT_NE(LoadObjects(kButtons), nullptr);
  // Leaves B as the only button, so a focus of any kind would have to be B's. The cover stays
  // active but lies well above B.
  for (const char* n : {"A", "C", "D"}) Object(n).SetActive(false);
  Count("B");
  Get<Button>("B").focusable = false;
  // Covers the keys that move the focus as well as those that press, since either kind could pick
  // up the button.
  for (Key key : {Key::Tab, Key::DownArrow, Key::Space, Key::Return, Key::Space}) {
    Press(key);
    EXPECT_EQ(Focused(), "none") << engine::KeyName(key);
  }
  EXPECT_EQ(clicks, 0) << "its keys are the game's";
  // The flag concerns the keys only; the pointer finds the button as before.
  EXPECT_EQ(Ui().ButtonAt(CenterOf("B")), &Get<Button>("B")) << "a tap still presses it";

  Get<Button>("B").focusable = true;
  // Nothing has the focus yet, so the arrow has no button to start from and simply picks the one
  // there is.
  Press(Key::DownArrow);
  ASSERT_EQ(Focused(), "B") << "an arrow shows the ring on the one button";
  const engine::UiDrawList& list = Ui().BuildDrawList();
  // The ring's dark band, its light gap, then the button itself, each a size larger than the next.
  size_t at = 0;
  while (at < list.quads.size() && list.quads[at].rect.Width() < 400 + 2 * engine::FocusNavigation::kRingGap - 1) ++at;
  // The search stops at the first quad about as wide as B plus the gap on both sides, with a pixel
  // to spare, which is the band. The cover is wide enough to match too, but its surface is drawn
  // later. Two more quads must follow for the reads below.
  ASSERT_LT(at + 2, list.quads.size());
  const engine::UiQuad &band = list.quads[at], &gap = list.quads[at + 1], &button = list.quads[at + 2];
  // How far the band reaches beyond the button on each side: over the gap, then the ring itself.
  // The width therefore grows by twice this, the corner radius by it once.
  const float grow = engine::FocusNavigation::kRingGap + engine::FocusNavigation::kRingWidth;
  EXPECT_FLOAT_EQ(band.rect.Width(), button.rect.Width() + 2 * grow);
  EXPECT_FLOAT_EQ(gap.rect.Width(), button.rect.Width() + 2 * engine::FocusNavigation::kRingGap);
  EXPECT_FLOAT_EQ(band.cornerRadius, button.cornerRadius + grow) << "rounded like the button";
  EXPECT_LT(band.color.r, 0.3f);
  EXPECT_EQ(gap.color, engine::Color::White());
}

// Three rectangles for three outcomes at the same size of 40: Roomy has space for the full growth,
// Snug limits it by its height, and Narrow is too slim for its word even at the authored size.
TEST_F(UiTest, LargerTextGrowsAsFarAsItsRectangleLetsItAndNeverShrinksBelowItsSize) {
  ASSERT_NE(LoadObjects(R"([{"name": "Panel", "components": [{"type": "Canvas"}], "children": [
    {"name": "Roomy", "components": [{"type": "RectTransform", "fields": {"size": [800, 200]}},
                                     {"type": "Text", "fields": {"text": "Sound", "fontSize": 40}}]},
    {"name": "Snug", "components": [{"type": "RectTransform", "fields": {"size": [800, 52]}},
                                    {"type": "Text", "fields": {"text": "Sound", "fontSize": 40}}]},
    {"name": "Narrow", "components": [{"type": "RectTransform", "fields": {"size": [90, 200]}},
                                      {"type": "Text", "fields": {"text": "Wonderful", "fontSize": 40}}]}]}])"),
            nullptr);
  auto& roomy = Get<engine::Text>("Roomy");
  auto& snug = Get<engine::Text>("Snug");
  auto& narrow = Get<engine::Text>("Narrow");
  for (auto* t : {&roomy, &snug, &narrow}) EXPECT_FLOAT_EQ(t->DrawnFontSize(), 40);

  Ui().SetTextScale(1.3f);
  // The full growth: 40 x 1.3 = 52.
  EXPECT_FLOAT_EQ(roomy.DrawnFontSize(), 52);
  EXPECT_GT(snug.DrawnFontSize(), 40);
  // Snug is 52 units high, yet a line of size 52 does not fit, so the size ends between the
  // authored and the scaled one.
  EXPECT_LT(snug.DrawnFontSize(), 52);
  EXPECT_LE(snug.Layout().height, 52.5f) << "as large as still fits";
  EXPECT_FLOAT_EQ(narrow.DrawnFontSize(), 40) << "a word too wide already keeps its authored size";
  // Taken while the larger scale still applies, to compare with the layout after the reset. The
  // text itself is not touched, so the scale alone must bring about a new layout.
  const float before = roomy.Layout().height;
  Ui().SetTextScale(1);
  EXPECT_LT(roomy.Layout().height, before) << "back at once";
}
