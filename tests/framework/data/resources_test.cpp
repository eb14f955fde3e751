// The resources database: lookups, the refresh that keeps identifiers, and loading by name.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "framework/data/resources_database_builder.hpp"
#include "framework/data/resources_system.hpp"
#include "tests/framework/content_folder_fixture.hpp"

using framework_testing::ContentFolderTest;
using Tessel::AssetItem;
using Tessel::ResourcesDataBase;
using Tessel::ResourcesDataBaseBuilder;

TEST(ResourcesDataBase, LookupsReturnTheFirstExactMatch) {
  ResourcesDataBase db;
  db.assets = {{"Level", "Levels/Level", "content/Resources/Levels/Level.json", "g1"},
               {"Level", "Other/Level", "content/Resources/Other/Level.json", "g2"},
               {"Dog", "Dogs/Dog", "content/Resources/Dogs/Dog.json", "g3"}};
  // Two items are named "Level". The one earlier in assets wins, so the name gives g1, and g2 can
  // be reached only by its path or its guid.
  EXPECT_EQ(db.GetAssetItemByName("Level")->guid, "g1");
  // Matching is case-sensitive, and a miss gives null instead of an error.
  EXPECT_EQ(db.GetAssetItemByName("level"), nullptr);
  EXPECT_EQ(db.GetAssetItemByResourcePath("Other/Level")->guid, "g2");
  EXPECT_EQ(db.GetAssetItemByGuid("g3")->name, "Dog");
  EXPECT_EQ(db.GetResourcePathByGuid("g2"), "Other/Level");
  // The path lookup returns an optional, so an unknown guid is told apart from an item whose path
  // is empty.
  EXPECT_EQ(db.GetResourcePathByGuid("g4"), std::nullopt);
}

TEST(ResourcesDataBase, ResourcePathIsThePartAfterTheLastResourcesFolderWithoutExtension) {
  // Row three has two Resources folders and two dots: the cut is made after the second folder, and
  // only ".json" goes, which leaves "Sections/Road.v2". In row four the dot belongs to a folder
  // name, so nothing is stripped.
  const std::pair<const char*, const char*> cases[] = {
      {"content/Resources/Levels/Level 1.json", "Levels/Level 1"},
      {"content/Resources/Dog.json", "Dog"},
      {"a/Resources/b/Resources/Sections/Road.v2.json", "Sections/Road.v2"},
      {"content/Resources/Sections.d/Road", "Sections.d/Road"},
  };
  for (const auto& [path, expected] : cases)
    EXPECT_EQ(ResourcesDataBase::GetResourcePathWithoutExtension(path), expected) << path;
}

class Resources : public ContentFolderTest {
 protected:
  // Full paths in the database begin with the content folder's own name, which the fixture
  // chooses, so expected paths are built from it and not from a literal "content".
  const std::string folder = std::filesystem::path(contentDir).filename().string();
};

TEST_F(Resources, RefreshListsTheTemplatesAndKeepsIdentifiersAcrossEdits) {
  WriteContent("Resources/Levels/Level 1.json", R"({"name": "Level 1"})");
  WriteContent("Resources/Dogs/Beagle.json", R"({"name": "Beagle"})");
  WriteContent("Resources/Debug/Probe.json", R"({"name": "Probe"})");
  WriteContent("Resources/Notes.txt", "not a resource");
  ResourcesDataBase db;
  // An exclude path starts with the content folder's name, like fullPath does. Of the four files
  // written above, Probe.json drops out here and Notes.txt is no template, which leaves the 2
  // added.
  db.excludePaths = {folder + "/Resources/Debug/"};
  Tessel::ResourcesRefreshSummary first = ResourcesDataBaseBuilder::Refresh(db, contentDir);
  EXPECT_EQ(first.added, 2);
  ASSERT_EQ(db.assets.size(), 2u);
  // The level was written first but is listed second, so the list does not follow the order of
  // creation. The items are copied to compare their guids after the second refresh.
  const AssetItem beagle = db.assets[0], level = db.assets[1];
  EXPECT_EQ(beagle.name, "Beagle");
  EXPECT_EQ(beagle.filePath, "Dogs/Beagle");
  EXPECT_EQ(beagle.fullPath, folder + "/Resources/Dogs/Beagle.json");
  EXPECT_EQ(level.filePath, "Levels/Level 1");
  // The pattern is that of a random (version 4) UUID in lower case: the third group starts with 4
  // and the fourth with 8, 9, a or b.
  const std::regex guid("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
  EXPECT_TRUE(std::regex_match(level.guid, guid));
  EXPECT_TRUE(std::regex_match(db.id, guid));
  const std::string dbId = db.id;

  // Through the stored asset, as the tool does it: edit one file, add one, remove one.
  ResourcesDataBase stored;
  // The target starts empty, so an identifier that survives the second refresh must have travelled
  // through the text.
  ResourcesDataBaseBuilder::FromAssetText(stored, ResourcesDataBaseBuilder::ToAssetText(db), "db.json");
  WriteContent("Resources/Levels/Level 1.json", R"({"name": "Level 1", "tag": "Level"})");
  WriteContent("Resources/Dogs/Akita.json", R"({"name": "Akita"})");
  std::filesystem::remove(contentDir + "/Resources/Dogs/Beagle.json");
  Tessel::ResourcesRefreshSummary second = ResourcesDataBaseBuilder::Refresh(stored, contentDir);
  EXPECT_EQ(second.kept, 1);
  EXPECT_EQ(second.added, 1);
  EXPECT_EQ(second.removed, 1);
  ASSERT_EQ(stored.assets.size(), 2u);
  EXPECT_EQ(stored.assets[0].name, "Akita");
  // Akita now sits at index 0, where Beagle was, but must not inherit its guid: references to the
  // removed dog would otherwise lead to another one.
  EXPECT_NE(stored.assets[0].guid, beagle.guid);
  EXPECT_EQ(stored.assets[1].guid, level.guid) << "an edited file keeps its identifier";
  EXPECT_EQ(stored.id, dbId);
  EXPECT_EQ(stored.excludePaths, db.excludePaths);
}

TEST_F(Resources, TheSystemLoadsTemplatesByNameFromTheStoredDatabase) {
  WriteContent("Resources/Levels/Level 1.json", R"({"name": "Level 1"})");
  ResourcesDataBase db;
  ResourcesDataBaseBuilder::Refresh(db, contentDir);
  // The system below reads this file, not the local db, so the database has to be refreshed before
  // it is written out.
  WriteContent("ResourcesDataBase.json", ResourcesDataBaseBuilder::ToAssetText(db));

  auto* resources = Tessel::ServiceLocator::AddSystem<Tessel::ResourcesSystem>();
  resources->dataBase = engine->Content().LoadAsset<ResourcesDataBase>(ResourcesDataBase::kAssetPath);
  ASSERT_NE(resources->dataBase.Get(), nullptr);
  engine::SceneObject* level = resources->LoadByName<engine::SceneObject>("Level 1");
  ASSERT_NE(level, nullptr);
  // Loading by name yields the very object that the content loader returns for the path, not a
  // copy of it.
  EXPECT_EQ(level, engine->Content().LoadTemplate("Levels/Level 1"));
  // An unknown name gives null, and the error count at the end shows that this is not logged as an
  // error.
  EXPECT_EQ(resources->LoadByName<engine::SceneObject>("Level 2"), nullptr);
  EXPECT_EQ(resources->GetFilePathByGuid(db.assets[0].guid), "Levels/Level 1");
  EXPECT_EQ(resources->GetFilePathByGuid("unknown"), std::nullopt);
  EXPECT_EQ(log->Count(engine::LogLevel::Error), 0);
}

TEST(ResourcesDataBaseFile, ABadFileNamesItselfAndTheField) {
  const std::pair<const char*, const char*> cases[] = {
      {"{", "db.json: malformed JSON"},
      {R"({"type": "Tessel.AssetItem", "fields": {}})", "db.json: expected a data asset of type Tessel.ResourcesDataBase"},
      {R"({"type": "Tessel.ResourcesDataBase", "fields": {"assets": [{"guid": 5}]}})",
       "db.json, field fields.assets[0].guid: expected a string"},
  };
  for (const auto& [text, message] : cases) {
    ResourcesDataBase db;
    try {
      ResourcesDataBaseBuilder::FromAssetText(db, text, "db.json");
      // Without this line a text that is wrongly accepted would pass unnoticed, because the check
      // on the message runs only in the handler.
      ADD_FAILURE() << text << " was accepted";
    } catch (const engine::ContentError& e) {
      // rfind with position 0 can match only at the very start, so this is a prefix test: the
      // message may go on with further detail.
      EXPECT_EQ(std::string(e.what()).rfind(message, 0), 0u) << e.what();
    }
  }
}
