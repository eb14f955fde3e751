// The course generator on small sections of the test's own (the placement examples, the fixed
// course, the content errors) and on the real content (determinism, section sizes).
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>

#include "engine/core/content.hpp"
#include "engine/core/random.hpp"
#include "engine/physics/box_collider.hpp"
#include "framework/levels/level.hpp"
#include "game/rules/level_generator.hpp"
#include "game/rules/level_section.hpp"
#include "tests/support/engine_fixture.hpp"
#include "tests/support/test_content_folder.hpp"

using V = std::vector<std::string>;
using engine::Json;

namespace {

// "<template> <centre z>" for each section the generator placed.
V CourseOf(const LevelGenerator& generator) {
  V course;
  for (const LevelSection* section : generator.PlacedSections()) {
    char z[32];
    // %g drops trailing zeros, so a centre of 20 prints as "20" and the expected courses can be
    // written plainly.
    std::snprintf(z, sizeof z, "%g", static_cast<double>(section->transform().Position().z));
    course.push_back(section->sceneObject().TemplatePath() + " " + z);
  }
  return course;
}

// The floor is 2 * half long and _size is half, so the two agree as they must in real content.
// _floor refers to the child by its id.
Json Section(float half, int difficulty = 0) {
  return {{"name", "Section"},
          {"components", {{{"type", "LevelSection"}, {"fields", {{"_difficulty", difficulty}, {"_floor", "floor"}, {"_size", half}}}}}},
          {"children", {{{"name", "Floor"}, {"id", "floor"},
                         {"components", {{{"type", "BoxCollider"}, {"fields", {{"size", {10, 0.2, 2 * half}}}}}}}}}}};
}

class Generator : public testing_support::EngineTest {
 protected:
  // Runs before SetUp, so the templates are on disk before the fixture starts working with the
  // engine. The half lengths differ from one section to the next, so a swapped section also shifts
  // the centres after it.
  Generator() {
    content.TakeFromProject("ProjectSettings.json");
    Write("Resources/T/Start.json", Section(5));
    Write("Resources/T/End.json", Section(8));
    Write("Resources/T/ParkA.json", Section(10));
    Write("Resources/T/ParkB.json", Section(6));
    Write("Resources/T/RoadA.json", Section(4));
    Write("Resources/T/RoadB.json", Section(3));
  }
  engine::EngineOptions Options() override { return content.Options(); }
  void SetUp() override {
    EngineTest::SetUp();
    MakeScene();
  }
  void Write(const std::string& relative, const Json& json) { content.Write(relative, json.dump(1)); }
  static Json Refs(std::initializer_list<const char*> paths) {
    Json list = Json::array();
    for (const char* p : paths) list.push_back({{"template", p}});
    return list;
  }
  // A level template holding only a generator; `fields` go over these defaults.
  Json Level(const Json& fields) {
    // The third pair of lists is left out, so difficulty 2 has nothing to draw from unless a test
    // supplies it; the NoParks case counts on that.
    Json f = {{"_startSection", {{"template", "T/Start"}}}, {"_endSection", {{"template", "T/End"}}},
              {"_parkSections1", Refs({"T/ParkA", "T/ParkB"})}, {"_roadSections1", Refs({"T/RoadA", "T/RoadB"})},
              {"_parkSections2", Refs({"T/ParkB"})}, {"_roadSections2", Refs({"T/RoadB"})},
              {"length", 6}, {"seed", 3}};
    // Replaces whole values by key: a list given by a test takes the place of the default list and
    // is not added to it.
    f.update(fields);
    return {{"name", "Level"}, {"tag", "Level"}, {"components", {{{"type", "LevelGenerator"}, {"fields", f}}}}};
  }
  // Instantiates the level written as Levels/<name>; its generator builds the course at once.
  LevelGenerator* Build(const std::string& name, const Json& fields) {
    Write("Resources/Levels/" + name + ".json", Level(fields));
    engine::SceneObject* tmpl = engine->Content().LoadTemplate("Levels/" + name);
    if (!tmpl) return nullptr;
    return engine->Instantiate(*tmpl)->GetComponent<LevelGenerator>();
  }

  testing_support::TestContentFolder content{"course-content"};
};

TEST_F(Generator, SectionsFollowEachOtherByTheirHalfLengths) {
  // A start of half length 5 and a park of half length 10: centred at 5 and 20; the next begins at 30.
  LevelGenerator* g = Build("Fixed", {{"_random", false}, {"_sections", Refs({"T/Start", "T/ParkA", "T/RoadB"})}});
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(CourseOf(*g), (V{"T/Start 5", "T/ParkA 20", "T/RoadB 33"})) << "a fixed course adds no start or end";
  // A normal section returns where it ends: begun at 30 with half length 10, it is centred at 40
  // and ends at 50. A limit begun at 50 with half length 8 gives its centre, 58, and not its end,
  // 66.
  EXPECT_FLOAT_EQ(g->GenerateSection(engine->Content().LoadTemplate("T/ParkA")->GetComponent<LevelSection>(), 30, false), 50);
  EXPECT_FLOAT_EQ(g->GenerateSection(engine->Content().LoadTemplate("T/End")->GetComponent<LevelSection>(), 50, true), 58)
      << "a limit returns its centre";
  EXPECT_EQ(log->Count(engine::LogLevel::Error), 0);
}

TEST_F(Generator, SectionsAreCentredOnTheCourseWhereverTheGeneratorStands) {
  Write("Resources/Levels/Moved.json", Level({{"length", 0}}));
  engine::SceneObject* tmpl = engine->Content().LoadTemplate("Levels/Moved");
  ASSERT_NE(tmpl, nullptr);
  // The sections are children of this object, yet they are expected at world x and y of 0 and at
  // the same z as for a level at the origin, so the offset must not reach them.
  engine::SceneObject* level = engine->Instantiate(*tmpl, {7, 2, -40}, engine::Quat::Identity());
  LevelGenerator* g = level->GetComponent<LevelGenerator>();
  EXPECT_EQ(CourseOf(*g), (V{"T/Start 5", "T/End 18"})) << "length 0: the end begins where the start ends";
  for (const LevelSection* s : g->PlacedSections()) {
    EXPECT_EQ(s->transform().Position().x, 0);
    EXPECT_EQ(s->transform().Position().y, 0);
    EXPECT_EQ(&s->transform().Parent()->sceneObject(), level) << "sections are the generator's children";
  }
}

TEST_F(Generator, ARandomCourseAlternatesParksAndRoadsAndRepeatsForItsSeed) {
  LevelGenerator* first = Build("Random", {{"seed", 11}});
  ASSERT_NE(first, nullptr);
  const V course = CourseOf(*first);
  ASSERT_EQ(course.size(), 8u) << "start, six sections, end";
  EXPECT_EQ(course.front(), "T/Start 5");
  for (size_t i = 1; i <= 6; ++i)
    EXPECT_EQ(course[i].substr(0, 6), i % 2 ? "T/Park" : "T/Road") << "a park first, then a road, ...";
  EXPECT_EQ(course.back().substr(0, 6), "T/End ");
  // Each section begins where the one before it ends.
  float end = 0;
  for (const LevelSection* s : first->PlacedSections()) {
    // Size() is the half length, so it is added once to reach the centre and once more to reach
    // the end.
    EXPECT_FLOAT_EQ(s->transform().Position().z, end + s->Size());
    end = s->transform().Position().z + s->Size();
  }

  const engine::SceneObject* tmpl = engine->Content().LoadTemplate("Levels/Random");
  for (int run = 0; run < 3; ++run) {
    // Sets the shared random state to 7, 1007 and 2007 in turn. A generator that drew without
    // applying its own seed first would be likely to build different courses.
    engine::Random::InitState(run * 1000 + 7);  // whatever came before, the seed decides
    EXPECT_EQ(CourseOf(*engine->Instantiate(*tmpl)->GetComponent<LevelGenerator>()), course);
  }
  // Over many seeds every section of the lists turns up.
  std::set<std::string> seen;
  for (int seed = 0; seed < 40; ++seed) {
    auto* g = Build("Seed" + std::to_string(seed), {{"seed", seed}});
    // Cut at the blank, so only the template path is collected and the position is ignored. Each
    // course draws three parks and three roads, which over 40 seeds gives either of two sections
    // ample chances to appear.
    for (const std::string& line : CourseOf(*g)) seen.insert(line.substr(0, line.find(' ')));
  }
  EXPECT_EQ(seen, (std::set<std::string>{"T/Start", "T/End", "T/ParkA", "T/ParkB", "T/RoadA", "T/RoadB"}));
}

TEST_F(Generator, ADifficultyDrawsOnlyFromItsOwnLists) {
  LevelGenerator* g = Build("Harder", {{"difficulty", 1}, {"length", 4}});
  // Difficulty 1 uses the lists numbered 2, which hold one entry each, so the seed makes no
  // difference. The start ends at 10, ParkB is centred at 10 + 6 = 16 and ends at 22, RoadB at 22
  // + 3 = 25, and so on to the end at 46 + 8 = 54.
  EXPECT_EQ(CourseOf(*g), (V{"T/Start 5", "T/ParkB 16", "T/RoadB 25", "T/ParkB 34", "T/RoadB 43", "T/End 54"}));
  // Outside 0 to 2 there is no list to draw from, and the answer is null instead of an access out
  // of range.
  EXPECT_EQ(g->GetRandomParkSection(3), nullptr);
  EXPECT_EQ(g->GetRandomRoadSection(-1), nullptr);
}

TEST_F(Generator, BadContentIsOneErrorNamingFileAndFieldAndBuildsNoCourse) {
  // Each row spoils one thing and takes the rest from the defaults in Level(). Difficulties count
  // from 0 but the fields from 1, so difficulty 2 is reported as _parkSections3.
  const struct {
    const char* name;
    Json fields;
    const char* field;
  } cases[] = {
      {"Difficulty3", {{"difficulty", 3}}, "LevelGenerator.difficulty: 3 is not a difficulty"},
      {"DifficultyNeg", {{"difficulty", -1}}, "LevelGenerator.difficulty: -1 is not a difficulty"},
      {"NoParks", {{"difficulty", 2}}, "LevelGenerator._parkSections3: the list is empty"},
      {"NoRoads", {{"_roadSections1", Json::array()}}, "LevelGenerator._roadSections1: the list is empty"},
      {"NoStart", {{"_startSection", nullptr}}, "LevelGenerator._startSection: no start section is set"},
      {"NoEnd", {{"_endSection", nullptr}}, "LevelGenerator._endSection: no end section is set"},
  };
  for (const auto& c : cases) {
    // Cleared for each row, so the single error expected below can only be this row's.
    log->Clear();
    LevelGenerator* g = Build(c.name, c.fields);
    ASSERT_NE(g, nullptr) << c.name;
    EXPECT_TRUE(g->PlacedSections().empty()) << c.name;
    ASSERT_EQ(log->Count(engine::LogLevel::Error), 1) << c.name;
    const std::string line = log->Messages(engine::LogLevel::Error)[0];
    // The file has to open the line, while the field may stand anywhere after it.
    EXPECT_EQ(line.rfind("Resources/Levels/" + std::string(c.name) + ".json: ", 0), 0u) << line;
    EXPECT_NE(line.find(c.field), std::string::npos) << line;
  }
  // One park is enough for a course of one section; no road is drawn for it.
  log->Clear();
  LevelGenerator* g = Build("OnePark", {{"length", 1}, {"_roadSections1", Json::array()}});
  // Start, one park and end. The empty road list is no error, because length 1 draws no road.
  EXPECT_EQ(g->PlacedSections().size(), 3u);
  EXPECT_EQ(log->Count(engine::LogLevel::Error), 0);
}

// A section is read when it is drawn: a drawn one that is not a section builds no course (what was
// placed before it is taken down), one that is never drawn is never read.
TEST_F(Generator, ASectionThatIsNotOneIsAnErrorWhenDrawnAndTakesTheCourseDown) {
  Write("Resources/T/NotASection.json", {{"name", "Bench"}});
  const struct {
    const char* name;
    Json fields;
    const char* field;
  } drawn[] = {
      {"BadPark", {{"_parkSections1", Refs({"T/NotASection"})}}, "LevelGenerator._parkSections1[0]: the entry is not a section"},
      {"BadRoad", {{"_roadSections1", Refs({"T/NotASection"})}, {"length", 2}}, "LevelGenerator._roadSections1[0]: the entry is not a section"},
  };
  for (const auto& c : drawn) {
    log->Clear();
    LevelGenerator* g = Build(c.name, c.fields);
    ASSERT_NE(g, nullptr) << c.name;
    EXPECT_TRUE(g->PlacedSections().empty()) << c.name;
    const V errors = log->Messages(engine::LogLevel::Error);
    // Two errors this time: the first names the file that is not a section, the second the level
    // file with the list and index that refer to it, so an author can find both ends.
    ASSERT_EQ(errors.size(), 2u) << c.name;
    EXPECT_EQ(errors[0].rfind("Resources/T/NotASection.json: ", 0), 0u) << errors[0];
    EXPECT_EQ(errors[1].rfind("Resources/Levels/" + std::string(c.name) + ".json: ", 0), 0u) << errors[1];
    EXPECT_NE(errors[1].find(c.field), std::string::npos) << errors[1];
    // The list of placed sections is empty at once, but the objects are looked for only after a
    // frame has passed, when their destruction has taken effect.
    StepFrames(1);
    EXPECT_TRUE(g->sceneObject().Children().empty()) << c.name << ": the placed sections are destroyed";
  }
  // No road is drawn for a course of one park, so the broken road is never read.
  log->Clear();
  LevelGenerator* g = Build("RoadNeverDrawn", {{"length", 1}, {"_roadSections1", Refs({"T/NotASection"})}});
  EXPECT_EQ(g->PlacedSections().size(), 3u);
  EXPECT_EQ(log->Count(engine::LogLevel::Error), 0);
}

TEST_F(Generator, CalculateSizeTakesHalfTheFloorLength) {
  // Builds a section whose _size and floor disagree: _size is 0 while the floor is 13 long. The
  // lambda is called on the spot to yield the changed JSON.
  Write("Resources/T/Odd.json", [] {
    Json s = Section(0);
    s["children"][0]["components"][0]["fields"]["size"] = {10, 0.2, 13};
    return s;
  }());
  engine::SceneObject* tmpl = engine->Content().LoadTemplate("T/Odd");
  ASSERT_NE(tmpl, nullptr);
  engine::SceneObject* copy = engine->Instantiate(*tmpl);
  LevelSection* section = copy->GetComponent<LevelSection>();
  // Instantiating leaves the authored size alone; only the call to CalculateSize replaces it, with
  // 13 / 2 = 6.5.
  EXPECT_EQ(section->Size(), 0);
  section->CalculateSize();
  EXPECT_FLOAT_EQ(section->Size(), 6.5f);
}

// ---- the real content ----

class RealSections : public testing_support::EngineTest {};

TEST_F(RealSections, EverySectionIsAsLongAsItsFloor) {
  const std::string root = engine->Content().PathOf("Resources/Sections");
  int checked = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (entry.path().extension() != ".json") continue;
    // Gives the form LoadTemplate takes, relative to Resources and without the extension:
    // Resources/Sections/X.json becomes Sections/X.
    std::string path = std::filesystem::relative(entry.path(), engine->Content().PathOf("Resources")).replace_extension().string();
    engine::SceneObject* tmpl = engine->Content().LoadTemplate(path);
    ASSERT_NE(tmpl, nullptr) << path;
    const LevelSection* section = tmpl->GetComponent<LevelSection>();
    ASSERT_NE(section, nullptr) << path << " has no LevelSection";
    ASSERT_NE(section->Floor(), nullptr) << path << " has no _floor";
    ASSERT_NE(section->Floor()->GetComponent<engine::Collider>(), nullptr) << path << ": its floor has no collider";
    // The generator places sections by Size() and does not measure the floor, so a wrong _size in
    // content would leave a gap or an overlap in the course.
    EXPECT_NEAR(section->Size(), section->FloorHalfLength(), 1e-4f) << path << ": _size is not half its floor's length";
    EXPECT_GT(section->Size(), 0) << path;
    ++checked;
  }
  // 1 start + 1 end + 3 x 3 parks + 3 x 3 roads = 20.
  EXPECT_GE(checked, 20) << "start, end, three parks and three roads for each of three difficulties";
  EXPECT_EQ(log->Count(engine::LogLevel::Error) + log->Count(engine::LogLevel::Warning), 0);
}

TEST_F(RealSections, EveryLevelTemplateOffersThreeParksAndThreeRoadsPerDifficulty) {
  // Goes up from Level1 and stops at the first number without a file, so the level templates have
  // to be numbered without gaps to be covered.
  for (int n = 1;; ++n) {
    const std::string path = "Levels/Level" + std::to_string(n);
    if (!std::filesystem::exists(engine->Content().PathOf("Resources/" + path + ".json"))) {
      EXPECT_GT(n, 1) << "no level templates";
      break;
    }
    engine::SceneObject* tmpl = engine->Content().LoadTemplate(path);
    ASSERT_NE(tmpl, nullptr) << path;
    EXPECT_EQ(tmpl->Tag(), "Level") << path;
    EXPECT_NE(tmpl->GetComponent<Tessel::Level>(), nullptr) << path;
    const LevelGenerator* g = tmpl->GetComponentInChildren<LevelGenerator>();
    ASSERT_NE(g, nullptr) << path;
    const engine::TypeInfo* info = engine::TypeRegistry::Of<LevelGenerator>();
    for (int d = 1; d <= 3; ++d)
      for (const char* kind : {"_parkSections", "_roadSections"}) {
        const std::string field = kind + std::to_string(d);
        // The field's address comes back untyped, so this cast must name exactly the type the
        // generator declares for its lists; change both together. The const_cast only serves the
        // reflection call, and the list is just read.
        const auto* list = static_cast<const std::vector<engine::TemplateRef<LevelSection>>*>(
            info->FindField(field)->address(const_cast<LevelGenerator*>(g)));
        std::set<std::string> difficulties;
        for (const auto& s : *list) {
          ASSERT_TRUE(s) << path << " " << field;
          // The fields are numbered from 1 and the difficulties from 0, so _parkSections1 must
          // hold sections of difficulty 0.
          EXPECT_EQ(s->Difficulty(), d - 1) << path << " " << field << ": " << s->sceneObject().TemplatePath();
          // Holds template paths, so a section listed three times counts once and the check below
          // asks for three different ones.
          difficulties.insert(s->sceneObject().TemplatePath());
        }
        EXPECT_GE(difficulties.size(), 3u) << path << " " << field;
      }
  }
}

}  // namespace
