/*
 * Lays copies of sections along z, handing a running position from one placement to the next.
 * Creation starts it by default, and one flag chooses between a drawn course and the authored
 * list. The drawn course seeds the shared generator, checks the authored fields, then draws and
 * places in turn; since an entry is resolved only when drawn, it may have to remove copies it has
 * already placed. Copies become children of this object, which is how they are found again.
 */
#include "game/rules/level_generator.hpp"

#include "engine/reflect/type_builder.hpp"

#include "engine/core/content.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "framework/core/service_locator.hpp"

void LevelGenerator::OnCreate() {
  // Fetched before Generate, which takes the seed from the current level.
  _progressionSystem = Tessel::ServiceLocator::GetSystem<Tessel::LinearProgressionSystem>();
  if (_generateOnStart) Generate();
}

void LevelGenerator::Generate() {
  if (!_random) {
    GenerateSpecific();
    return;
  }
  // Without a progression system the authored seed decides the course.
  GenerateRandom(_progressionSystem ? _progressionSystem->GetCurrentLevel() : seed);
}

// Level 0 maps to the list numbered 1, and so on. Null outside 0 to 2, so code that dereferences
// the result must have checked the difficulty first.
const LevelGenerator::SectionList* LevelGenerator::ParkList(int32_t level) const {
  switch (level) {
    case 0: return &_parkSections1;
    case 1: return &_parkSections2;
    case 2: return &_parkSections3;
    default: return nullptr;
  }
}

const LevelGenerator::SectionList* LevelGenerator::RoadList(int32_t level) const {
  switch (level) {
    case 0: return &_roadSections1;
    case 1: return &_roadSections2;
    case 2: return &_roadSections3;
    default: return nullptr;
  }
}

size_t LevelGenerator::DrawIndex(const SectionList& list) {
  // The upper bound is exclusive: a list of six gives 0 to 5.
  return static_cast<size_t>(engine::Random::Range(0, static_cast<int32_t>(list.size())));
}

const LevelSection* LevelGenerator::Draw(const SectionList* list) {
  // Returns before drawing, so the random state does not move.
  if (!list || list->empty()) return nullptr;
  return (*list)[DrawIndex(*list)].Get();
}

const LevelSection* LevelGenerator::GetRandomParkSection(int32_t level) { return Draw(ParkList(level)); }

const LevelSection* LevelGenerator::GetRandomRoadSection(int32_t level) { return Draw(RoadList(level)); }

std::optional<std::string> LevelGenerator::RandomCourseProblem() const {
  if (!_startSection) return "_startSection: no start section is set";
  if (!_endSection) return "_endSection: no end section is set";
  // Must stay ahead of the list checks, which dereference ParkList and RoadList.
  if (difficulty < 0 || difficulty > 2)
    return "difficulty: " + std::to_string(difficulty) + " is not a difficulty; it must be 0, 1 or 2";
  // The entries themselves are read when drawn (see GenerateRandom).
  const std::string n = std::to_string(difficulty + 1);
  auto check = [](const SectionList& list, const std::string& field, bool needed) -> std::optional<std::string> {
    if (needed && list.empty()) return field + ": the list is empty, so the course has no section to place";
    return std::nullopt;
  };
  // Parks take places 0, 2, 4 and roads 1, 3, 5, so a length of 1 needs no road list and a length
  // of 0 needs neither.
  if (auto p = check(*ParkList(difficulty), "_parkSections" + n, length >= 1)) return p;
  if (auto p = check(*RoadList(difficulty), "_roadSections" + n, length >= 2)) return p;
  return std::nullopt;
}

void LevelGenerator::ReportContentError(const std::string& problem) const {
  engine::Log::Error(engine::ContentFileOf(sceneObject()) + ": LevelGenerator." + problem + "; no course is built",
                     &sceneObject());
}

void LevelGenerator::GenerateRandom(int32_t randomSeed) {
  // Seeded before the check, so later draws in the level start from a known state even when no
  // course is built.
  engine::Random::InitState(randomSeed);
  if (std::optional<std::string> problem = RandomCourseProblem()) {
    ReportContentError(*problem);
    return;
  }
  float z = GenerateSection(_startSection.Get(), 0, false);
  for (int32_t i = 0; i < length; ++i) {
    // Drawn as GetRandomParkSection and GetRandomRoadSection draw. A section is read only when it
    // is first drawn (a start-up used to read all six of a difficulty to place three or four); one
    // that does not load (its own error line says why) takes down what was placed before it.
    const bool park = i % 2 == 0;
    const SectionList& list = park ? *ParkList(difficulty) : *RoadList(difficulty);
    // The index is kept, instead of calling Draw, so that the error line can name the entry.
    const size_t index = DrawIndex(list);
    const LevelSection* section = list[index].Get();
    if (!section) {
      ReportContentError(std::string(park ? "_parkSections" : "_roadSections") + std::to_string(difficulty + 1) + "[" +
                         std::to_string(index) + "]: the entry is not a section");
      // PlacedSections returns its own list, so removing copies does not disturb this loop; the
      // start section goes too.
      for (LevelSection* placed : PlacedSections()) engine::Engine::Instance()->Destroy(&placed->sceneObject());
      return;
    }
    z = GenerateSection(section, z, false);
  }
  GenerateSection(_endSection.Get(), z, true);
}

void LevelGenerator::GenerateSpecific() {
  // Every entry is checked before the first is placed, so a bad one leaves no partial course.
  for (size_t i = 0; i < _sections.size(); ++i)
    if (!_sections[i]) {
      ReportContentError("_sections[" + std::to_string(i) + "]: the entry is not a section");
      return;
    }
  float z = 0;
  for (size_t i = 0; i < _sections.size(); ++i) z = GenerateSection(_sections[i].Get(), z, i + 1 == _sections.size());
}

// `isLimit` changes only the returned value, not the placement. With z = 20 and h = 15 the copy is
// centred at 35, and the result is 50, or 35 for a limit. A null section takes no room.
float LevelGenerator::GenerateSection(const LevelSection* section, float z, bool isLimit) {
  if (!section) return z;
  const float h = section->Size();
  engine::Transform& parent = transform();
  const engine::SceneObject& original = section->sceneObject();
  // Placed before the copy's hooks run, so the section's own parts see where they stand.
  engine::Engine::Instance()->Instantiate(original, engine::Vec3{0, 0, z + h},
                                          parent.Rotation() * original.transform().LocalRotation(), &parent);
  return isLimit ? z + h : z + 2 * h;
}

// Looks at direct children only, and skips copies already queued for destruction, such as those of
// an abandoned course.
std::vector<LevelSection*> LevelGenerator::PlacedSections() const {
  std::vector<LevelSection*> sections;
  for (const auto& child : sceneObject().Children())
    if (!child->IsDestroyQueued())
      if (LevelSection* section = child->GetComponent<LevelSection>()) sections.push_back(section);
  return sections;
}

void LevelGenerator::Clear() {
  engine::Engine* engine = engine::Engine::Instance();
  for (LevelSection* section : engine->FindObjectsOfType<LevelSection>(true))
    engine->DestroyImmediate(&section->sceneObject());
}

void LevelGenerator::GenerateButton() {
  engine::Random::InitState(seed);
  // Generate only adds copies, so the old course has to go first. GenerateRandom seeds again by
  // itself; with `_random` off, the seeding above is the only one.
  Clear();
  Generate();
}

// The error lines spell out some of these names, so a field renamed here must be renamed there as
// well.
void LevelGenerator::Describe(engine::TypeBuilder<LevelGenerator>& t) {
  t.Base<engine::Component>();
  t.Field("_generateOnStart", &LevelGenerator::_generateOnStart);
  t.Field("_random", &LevelGenerator::_random);
  t.Field("_startSection", &LevelGenerator::_startSection);
  t.Field("_endSection", &LevelGenerator::_endSection);
  t.Field("_parkSections1", &LevelGenerator::_parkSections1);
  t.Field("_roadSections1", &LevelGenerator::_roadSections1);
  t.Field("_parkSections2", &LevelGenerator::_parkSections2);
  t.Field("_roadSections2", &LevelGenerator::_roadSections2);
  t.Field("_parkSections3", &LevelGenerator::_parkSections3);
  t.Field("_roadSections3", &LevelGenerator::_roadSections3);
  t.Field("length", &LevelGenerator::length);
  t.Field("difficulty", &LevelGenerator::difficulty);
  t.Field("seed", &LevelGenerator::seed);
  t.Field("_sections", &LevelGenerator::_sections);
  t.Method("GenerateButton", &LevelGenerator::GenerateButton);
}

PAWTRAIL_REFLECT(LevelGenerator, "LevelGenerator") { LevelGenerator::Describe(t); }
