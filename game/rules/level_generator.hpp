#pragma once
// Builds a level's course the moment the level is created: a start section, then `length`
// sections alternating park and road (a park first), then the end section, one after another
// along +z and centred on the z axis. The shared random generator is seeded with the current
// level number, so a level number always yields the same course, and every later random draw of
// the level continues from that state. With `_random` off it lays out `_sections` as they stand.
//
// A section of half length h that begins at z is centred at z + h; the next begins at z + 2h.
// Content errors (a difficulty outside 0..2, an empty section list, a missing start or end
// section) are one error line naming the level's file and the field, and build no course. An
// entry of a list is read when it is first drawn; one that is not a section is such an error
// then (after its template's own line), and what was placed before it is taken down.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/template_ref.hpp"
#include "engine/reflect/type_registry.hpp"
#include "framework/data/linear_progression_system.hpp"
#include "game/rules/level_section.hpp"

class LevelGenerator : public engine::Component {
 public:
  // Authored.
  int32_t length = 6;
  int32_t difficulty = 0;
  int32_t seed = 0;  // used outside a running game (authoring)

  void OnCreate() override;
  void OnFirstFrame() override {}

  void Generate();
  void GenerateRandom(int32_t seed);
  void GenerateSpecific();
  // Places a copy of `section` beginning at `z`; returns where the next section begins, or the
  // copy's centre when `isLimit`.
  float GenerateSection(const LevelSection* section, float z, bool isLimit);
  // A uniformly drawn section of the lists for `level` (0, 1 or 2); null for any other level.
  const LevelSection* GetRandomParkSection(int32_t level);
  const LevelSection* GetRandomRoadSection(int32_t level);
  // The sections this generator placed, in course order.
  std::vector<LevelSection*> PlacedSections() const;
  // Destroys at once every section in the loaded scenes.
  void Clear();
  // Content tool: a fresh course from the authored seed.
  void GenerateButton();

  static void Describe(engine::TypeBuilder<LevelGenerator>& t);

 private:
  // Read when first drawn: a level reads only the sections it places.
  using SectionList = std::vector<engine::TemplateRef<LevelSection>>;
  const SectionList* ParkList(int32_t level) const;
  const SectionList* RoadList(int32_t level) const;
  static size_t DrawIndex(const SectionList& list);  // list not empty
  static const LevelSection* Draw(const SectionList* list);
  // The first fault of the authored random course, as "field: reason"; nothing when sound.
  std::optional<std::string> RandomCourseProblem() const;
  void ReportContentError(const std::string& problem) const;

  bool _generateOnStart = true;
  bool _random = true;
  engine::Ref<LevelSection> _startSection;
  engine::Ref<LevelSection> _endSection;
  SectionList _parkSections1;
  SectionList _roadSections1;
  SectionList _parkSections2;
  SectionList _roadSections2;
  SectionList _parkSections3;
  SectionList _roadSections3;
  SectionList _sections;
  engine::Ref<Tessel::LinearProgressionSystem> _progressionSystem;
};
