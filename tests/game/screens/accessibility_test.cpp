// Every screen of the real game, over a real level, with both palette sets and with larger text
// on and off: each text stands out from what lies behind it (contrast at least 4.5:1, worked out
// from the colours the interface draws there), each button is a big touch target (48 points, 144
// reference pixels), each screen's main action sits in the lower part of an upright phone where a
// thumb reaches, and larger text stays inside the rectangles the layout gives it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/content.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/draw_list.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_layout.hpp"
#include "engine/ui/ui_module.hpp"
#include "game/screens/level_end.hpp"
#include "game/screens/screen_names.hpp"
#include "game/screens/ui_message.hpp"
#include "game/settings/user_settings.hpp"
#include "tests/game/game_scene_test.hpp"

namespace {

using engine::Color;
using engine::UiQuad;

float Linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
float Luminance(const Color& c) { return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b); }
float Contrast(const Color& a, const Color& b) {
  const float la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}
Color Over(const Color& top, const Color& under) {
  const float a = std::clamp(top.a, 0.0f, 1.0f);
  return {top.r * a + under.r * (1 - a), top.g * a + under.g * (1 - a), top.b * a + under.b * (1 - a), 1};
}

// What lies behind a point, as the interface draws it. Where the game shows through (nothing
// drawn yet, or a see-through card) its colour is not known, so a backdrop is followed from both
// extremes the game could have there, black and white, and a text must stand out from both.
struct Backdrop {
  Color dark{0, 0, 0, 1}, light{1, 1, 1, 1};
  void Cover(const UiQuad& q) {
    if (q.kind == engine::UiQuadKind::Blur) {  // the blurred game, times the layer's colour
      dark = {0, 0, 0, 1};
      light = {q.color.r, q.color.g, q.color.b, 1};
      return;
    }
    dark = Over(q.color, dark);
    light = Over(q.color, light);
  }
};

struct Config {
  bool colourBlind;
  bool largeText;
};
std::string ConfigName(const ::testing::TestParamInfo<Config>& info) {
  return std::string(info.param.colourBlind ? "ColourBlindSafe" : "BasePalette") +
         (info.param.largeText ? "_LargerText" : "_AuthoredText");
}

class Accessibility : public testing_support::GameSceneTest, public ::testing::WithParamInterface<Config> {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    UserSettings::Get()->SetColorBlindPalette(GetParam().colourBlind);
    UserSettings::Get()->SetLargeText(GetParam().largeText);
  }

  // One drawn element: its graphic and the quads it draws, in drawing order.
  struct Drawn {
    const engine::Graphic* graphic;
    engine::UiPlacement placement;
    std::vector<UiQuad> quads;
  };
  std::vector<Drawn> DrawnElements() {
    auto& module = engine::UiModule::Get();
    std::vector<Drawn> out;
    for (const engine::UiSurface& s : module.Layout().Surfaces())
      for (const engine::UiElement& e : s.elements) {
        engine::UiDrawList list;
        engine::DrawListBuilder builder(list, module);
        e.graphic->AppendDraw(builder, e.placement);
        out.push_back({e.graphic, e.placement, std::move(list.quads)});
      }
    return out;
  }

  // Every visible text against what lies behind each of its glyphs; the failures as lines.
  std::vector<std::string> ContrastFailures(const std::string& screen) {
    std::vector<std::string> failures;
    const std::vector<Drawn> drawn = DrawnElements();
    int checked = 0;
    for (size_t i = 0; i < drawn.size(); ++i) {
      const auto* text = dynamic_cast<const engine::Text*>(drawn[i].graphic);
      if (!text) continue;
      const Color ink = text->DrawColor();
      float worst = 100;
      for (const UiQuad& glyph : drawn[i].quads) {
        if (!glyph.texture) continue;  // its plate
        const engine::Vec2 p = glyph.rect.Center();
        Backdrop behind;
        for (size_t k = 0; k <= i; ++k)
          for (const UiQuad& q : drawn[k].quads) {
            if (q.texture || !q.rect.Contains(p)) continue;  // glyphs and pictures are no backdrop
            behind.Cover(q);
          }
        worst = std::min({worst, Contrast(Over(ink, behind.dark), behind.dark),
                          Contrast(Over(ink, behind.light), behind.light)});
      }
      if (worst == 100) continue;
      ++checked;
      if (worst < 4.5f) {
        std::ostringstream line;
        line << screen << ": \"" << text->GetText() << "\" (" << text->sceneObject().Name() << ") has contrast "
             << worst;
        failures.push_back(line.str());
      }
    }
    if (checked == 0) failures.push_back(screen + ": no text was checked");
    return failures;
  }

  void CheckScreen(const std::string& screen) {
    SCOPED_TRACE(screen);
    for (const std::string& f : ContrastFailures(screen)) ADD_FAILURE() << f;
    const Color accent = *engine->Content().Palette().Find("uiAccent");
    for (engine::Button* b : engine->FindObjectsOfType<engine::Button>()) {
      auto placement = engine::UiLayout::PlacementOf(b->sceneObject());
      if (!placement) continue;
      const engine::Rect r = placement->ScreenRect();
      EXPECT_GE(r.Height(), 144 - 0.5f) << b->sceneObject().Name() << " is too low a touch target";
      EXPECT_GE(r.Width(), 144 - 0.5f) << b->sceneObject().Name() << " is too narrow a touch target";
      const auto* image = b->GetComponent<engine::Image>();
      if (image && image->color == accent) {
        EXPECT_LT(r.Center().y, screenHeight * 0.5f) << b->sceneObject().Name() << " is out of a thumb's reach";
      }
    }
    for (engine::Text* text : engine->FindObjectsOfType<engine::Text>()) {
      auto placement = engine::UiLayout::PlacementOf(text->sceneObject());
      if (!placement || text->GetText().empty()) continue;
      const engine::Rect& r = placement->rect;
      const engine::TextLayout& layout = text->Layout();
      const engine::TextLayout authored = text->Measure(text->wrap ? r.Width() : 0);
      const bool fitted = (r.Height() <= 0 || authored.height <= r.Height() + 0.5f) &&
                          (r.Width() <= 0 || authored.width <= r.Width() + 0.5f);
      EXPECT_GE(text->DrawnFontSize(), text->fontSize);
      if (!fitted) continue;  // authored that way; larger text does not make it worse
      EXPECT_LE(layout.height, r.Height() + 0.5f) << text->sceneObject().Name() << " grew out of its rectangle";
      if (r.Width() > 0) {
        EXPECT_LE(layout.width, r.Width() + 0.5f) << text->sceneObject().Name();
      }
    }
  }

  void CloseAll() {
    while (ui->OpenPanelCount() > 0) ui->Close();
    StepFrames(2);
  }
};

TEST_P(Accessibility, EveryScreenIsReadableAndItsButtonsAreBigAndWithinReach) {
  frameTime = 0.1f;
  ASSERT_TRUE(screens::OpenScreen("UI_MainMenu"));
  StepFrames(2);
  CheckScreen("UI_MainMenu");
  ASSERT_TRUE(screens::OpenScreen("UI_Settings"));
  StepFrames(2);
  CheckScreen("UI_Settings over UI_MainMenu");
  CloseAll();

  progression->SetCurrentLevel(2);
  level_end::LoadCurrentLevel();
  StepFrames(60);  // the level is in and its opening scroll is over
  ASSERT_NE(engine::SceneObject::FindWithTag("Level"), nullptr);
  CloseAll();      // the goal popup
  CheckScreen("Hud");
  engine->FindWithTag("UIMessage")->GetComponent<UI_Message>()->Show("A dog\n has run away!", -1);
  StepFrames(2);
  CheckScreen("UI_Message");

  // The yard's screens last: opening the yard puts the level away.
  const std::vector<std::string> yardScreens = {"UI_Meta", "UI_MetaDogsEscape", "UI_LaunchToyTutorial"};
  std::vector<std::string> names;
  for (const std::string& name : screens::ScreenNames())
    if (name != "UI_MainMenu" && std::find(yardScreens.begin(), yardScreens.end(), name) == yardScreens.end())
      names.push_back(name);
  names.insert(names.end(), yardScreens.begin(), yardScreens.end());
  for (const std::string& name : names) {
    ASSERT_TRUE(screens::OpenScreen(name)) << name;
    StepFrames(2);
    CheckScreen(name);
    if (name == "UI_Meta") {
      ASSERT_TRUE(screens::OpenScreen("UI_Settings"));
      StepFrames(2);
      CheckScreen("UI_Settings over UI_Meta");
      ui->Close();
      StepFrames(2);
    } else {
      CloseAll();
    }
  }
  EXPECT_EQ(engine::UiModule::Get().TextScale() > 1, GetParam().largeText);
}

INSTANTIATE_TEST_SUITE_P(Settings, Accessibility,
                         ::testing::Values(Config{false, false}, Config{true, false}, Config{false, true},
                                           Config{true, true}),
                         ConfigName);

}  // namespace
