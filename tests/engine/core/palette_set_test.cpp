// Colour sets of the palette: a switch recolours templates and what the loaded scenes already
// hold, through the colour fields that were read from palette keys.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/content.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/ui/image.hpp"
#include "tests/support/engine_fixture.hpp"

namespace {

using engine::Color;

// The parse result is dereferenced without a check, so pass only text that parses as a colour.
Color Hex(const char* hex) { return *engine::ParseHexColour(hex); }
Color WithAlpha(Color c, float a) {
  c.a = a;
  return c;
}

// Runs a real engine on a small content folder: a palette with one alternative set, the template
// Sign whose colours come from keys, and PlainSign, which edits one of those keys away.
class PaletteSets : public testing_support::ContentFolderEngineTest {
 protected:
  void WriteContent() override {
    Write("ProjectSettings.json", "{}");
    Write("Palette.json", paletteText);
    // A prop with a material colour (a field of a field), an image colour at half alpha, and a
    // plain colour that names no key.
    Write("Resources/Sign.json", R"({
      "name": "Sign",
      "components": [{"type": "MeshRenderer", "fields": {"mesh": "Cube", "material": {"color": "good"}}}],
      "children": [
        {"name": "Label", "components": [{"type": "Image", "fields": {"color": "bad@0.5"}}]},
        {"name": "Plain", "components": [{"type": "Image", "fields": {"color": "#9CCC65"}}]}
      ]
    })");
    // An edit that replaces a key by a plain colour: that field stops following the palette.
    Write("Resources/PlainSign.json", R"({"name": "PlainSign", "template": "Sign",
      "components": [{"type": "MeshRenderer", "fields": {"material": {"color": "#123456"}}}]})");
  }
  // Gives a live copy and leaves the stored template as it is, or null when the template does not
  // load.
  engine::SceneObject* Spawn(const char* path) {
    engine::SceneObject* t = engine->Content().LoadTemplate(path);
    return t ? engine->Instantiate(*t) : nullptr;
  }
  static Color MaterialOf(engine::SceneObject& o) { return o.GetComponent<engine::MeshRenderer>()->material.color; }
  // The child must exist and carry an Image; neither step is checked for null.
  static Color ImageOf(engine::SceneObject& o, const char* child) {
    return o.transform().Find(child)->sceneObject().GetComponent<engine::Image>()->color;
  }

  // A member rather than a literal inside WriteContent, so that a derived fixture can replace the
  // text before the content is written. The set Safe overrides both keys, for example "good" goes
  // from #9CCC65 to #1E88E5.
  std::string paletteText = R"({"colours": {"good": "#9CCC65", "bad": "#C62828"},
                                 "sets": {"Safe": {"good": "#1E88E5", "bad": "#FFB300"}}})";
};

TEST_F(PaletteSets, ASwitchRecoloursLiveObjectsTemplatesAndCopiesAndSwitchesBack) {
  engine->CreateScene("Level");
  engine::SceneObject* sign = Spawn("Sign");
  ASSERT_NE(sign, nullptr);
  EXPECT_EQ(MaterialOf(*sign), Hex("#9CCC65"));

  ASSERT_TRUE(engine->UsePaletteSet("Safe"));
  EXPECT_EQ(engine->Content().Palette().ActiveSet(), "Safe");
  EXPECT_EQ(MaterialOf(*sign), Hex("#1E88E5")) << "a material's colour, already on screen";
  EXPECT_EQ(ImageOf(*sign, "Label"), WithAlpha(Hex("#FFB300"), 0.5f)) << "the key's alpha stays";
  EXPECT_EQ(ImageOf(*sign, "Plain"), Hex("#9CCC65")) << "a plain colour is no key, even when it matches one";
  engine::SceneObject* later = Spawn("Sign");
  EXPECT_EQ(MaterialOf(*later), Hex("#1E88E5")) << "the stored template was recoloured too";
  // Copied from a live object while Safe is active, so the copy starts out holding #1E88E5. It can
  // only return to #9CCC65 below if the link to the key "good" was copied along with the colour.
  engine::SceneObject* copy = engine->Instantiate(*sign);

  ASSERT_TRUE(engine->UsePaletteSet(""));
  // The three objects got their colours in different ways: spawned before the switch, spawned from
  // the recoloured template, and copied from a live object. Each has to follow the switch back.
  for (engine::SceneObject* o : {sign, later, copy}) {
    EXPECT_EQ(MaterialOf(*o), Hex("#9CCC65")) << o->Name();
    EXPECT_EQ(ImageOf(*o, "Label"), WithAlpha(Hex("#C62828"), 0.5f)) << o->Name();
  }
}

TEST_F(PaletteSets, ColoursThatCodeChangedOrAnEditMadePlainStayAsTheyAre) {
  engine->CreateScene("Level");
  engine::SceneObject* sign = Spawn("Sign");
  engine::SceneObject* plain = Spawn("PlainSign");
  ASSERT_NE(plain, nullptr);
  auto* label = sign->transform().Find("Label")->sceneObject().GetComponent<engine::Image>();
  // Only the alpha leaves the key's value, 0.5 to 0.2, while red, green and blue are still those
  // of "bad". The switch must therefore replace those three and keep 0.2, not restore the 0.5
  // written in the template.
  label->color.a = 0.2f;  // a fade in progress keeps its alpha
  sign->GetComponent<engine::MeshRenderer>()->material.color = Hex("#FFFFFF");  // code chose its own

  ASSERT_TRUE(engine->UsePaletteSet("Safe"));
  EXPECT_EQ(label->color, WithAlpha(Hex("#FFB300"), 0.2f));
  EXPECT_EQ(MaterialOf(*sign), Hex("#FFFFFF"));
  EXPECT_EQ(MaterialOf(*plain), Hex("#123456"));
  EXPECT_EQ(ImageOf(*plain, "Label"), WithAlpha(Hex("#FFB300"), 0.5f)) << "the unedited parts still follow";
}

TEST_F(PaletteSets, AnUnknownSetIsRefusedAndChangesNothing) {
  engine->CreateScene("Level");
  engine::SceneObject* sign = Spawn("Sign");
  // The refusal is visible in three ways: a false result, an active set and colours that stay as
  // they were, and exactly one error quoting the unknown name.
  EXPECT_FALSE(engine->UsePaletteSet("Sepia"));
  EXPECT_EQ(engine->Content().Palette().ActiveSet(), "");
  EXPECT_EQ(MaterialOf(*sign), Hex("#9CCC65"));
  ASSERT_EQ(log->Messages(engine::LogLevel::Error).size(), 1u);
  EXPECT_NE(log->Messages(engine::LogLevel::Error)[0].find("\"Sepia\""), std::string::npos);
}

// Each parameter pairs a palette text with a fragment that the error message must contain.
class BadPaletteSets : public PaletteSets, public ::testing::WithParamInterface<std::pair<const char*, const char*>> {
 protected:
  // Puts the case's text in place before handing on to the base. This relies on WriteContent
  // running no earlier than this call; otherwise the good palette of the base fixture would be
  // written instead.
  engine::EngineOptions Options() override {
    paletteText = GetParam().first;
    return PaletteSets::Options();
  }
};

TEST_P(BadPaletteSets, AreOneErrorNamingTheFieldAndLeaveNoPalette) {
  // The body loads nothing itself, so the error it finds was logged while the fixture was starting
  // the engine.
  auto errors = log->Messages(engine::LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(GetParam().second), std::string::npos) << errors[0];
  // One bad entry under "sets" discards the valid base colour "good" too; no half-read palette
  // remains.
  EXPECT_TRUE(engine->Content().Palette().Empty());
}

// The cases go from the inside out: a key that the base colours lack, a known key whose value is
// no colour, and a "sets" that is a list instead of an object.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadPaletteSets,
    ::testing::Values(
        std::make_pair(R"({"colours": {"good": "#9CCC65"}, "sets": {"Safe": {"grass": "#1E88E5"}}})",
                       "Palette.json, field sets.Safe.grass: a set only gives other colours for keys of \"colours\""),
        std::make_pair(R"({"colours": {"good": "#9CCC65"}, "sets": {"Safe": {"good": "blue"}}})",
                       "field sets.Safe.good: expected a colour"),
        std::make_pair(R"({"colours": {"good": "#9CCC65"}, "sets": ["Safe"]})", "field sets: expected")));

}  // namespace
