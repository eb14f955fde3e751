// Level files: objects built from resources database templates with their records applied, what
// is skipped and reported, paths that would leave the resources, unreadable files, and a round
// trip through a real file.
#include <gtest/gtest.h>

#include "engine/platform/files.hpp"
#include "framework/core/entity.hpp"
#include "framework/core/entity_manager.hpp"
#include "framework/core/type_names.hpp"
#include "framework/data/resources_system.hpp"
#include "framework/data/scene_data.hpp"
#include "framework/levels/level_loader_system.hpp"
#include "engine/core/content_path.hpp"
#include "tests/framework/content_folder_fixture.hpp"

#include "engine/reflect/type_builder.hpp"

using Tessel::Entity;
using Tessel::LevelLoaderSystem;

namespace level_file_test {

// A saved component that the test templates do not carry.
class Lamp : public engine::Component, public Tessel::ISaveLoad {
 public:
  struct Data : Tessel::ComponentData {
    bool lit = false;
  };
  // SetSaveData writes this from a record; it starts false, so a true value after a load shows
  // that a record was applied.
  bool lit = false;
  std::unique_ptr<Tessel::ComponentData> GetSaveData() override {
    auto d = std::make_unique<Data>();
    d->lit = lit;
    return d;
  }
  // The cast to a reference throws std::bad_cast when the record belongs to another class, and lit
  // then keeps its old value.
  void SetSaveData(const Tessel::ComponentData& componentData) override {
    lit = dynamic_cast<const Data&>(componentData).lit;
  }
};

}  // namespace level_file_test

using level_file_test::Lamp;

PAWTRAIL_REFLECT(level_file_test::Lamp, "LevelFileTest.Lamp") { t.Base<engine::Component>(); }
// A record refers to both registered names: its "$type" starts with the one of the data struct,
// with "+Data", and its "name" gives the one of the component. Changing either string here means
// changing kLampRecord as well.
PAWTRAIL_REFLECT(level_file_test::Lamp::Data, "LevelFileTest.Lamp+Data") {
  t.Base<Tessel::ComponentData>();
  t.Field("lit", &level_file_test::Lamp::Data::lit);
}

namespace {

// The record holds no id. The entity gets its id from the "id" of the level object around it,
// which is why the tests pass the id to Object instead.
constexpr const char* kEntityRecord =
    R"({"$type": "Tessel.Entity+Data, Pawtrail", "position": {"x": 1, "y": 2, "z": 3}, "name": "Tessel.Entity"})";
constexpr const char* kLampRecord =
    R"({"$type": "LevelFileTest.Lamp+Data, Pawtrail", "lit": true, "name": "LevelFileTest.Lamp"})";

// The arguments are pasted in as raw JSON without escaping, so a quote or backslash in them would
// change the structure. components is a comma-separated list of whole records without the
// brackets; an empty string gives "components": [].
std::string Object(const std::string& prefab, const std::string& name, const std::string& id,
                   const std::string& components) {
  return R"({"id": ")" + id + R"(", "prefab": ")" + prefab + R"(", "objectName": ")" + name +
         R"(", "components": [)" + components + "]}";
}
std::string Level(const std::vector<std::string>& objects) {
  std::string list;
  // The separator goes in front of each object but the first, because list is empty only then: "a"
  // and "b" become "a, b", with no trailing comma that JSON would reject.
  for (const auto& o : objects) list += (list.empty() ? "" : ", ") + o;
  return R"({"gameObjects": [)" + list + "]}";
}

}  // namespace

class LevelFiles : public framework_testing::ContentFolderTest {
 protected:
  void SetUp() override {
    // The base goes first, since the lines below use its content folder and engine.
    ContentFolderTest::SetUp();
    // The manager is reached through static calls, so ids registered by an earlier test in the
    // same process could still be found by this one.
    Tessel::EntityManager::Clear();
    // The template brings its own entity id, so a test can tell whether an id came from the
    // template or from the level file.
    WriteContent("Resources/Props/Crate.json",
                 R"({"name": "Crate", "components": [{"type": "Tessel.Entity", "fields": {"_Id": "template-id"}}]})");
    WriteContent("Resources/Props/Bare.json", R"({"name": "Bare"})");
    // A well-formed template outside the resources: what an escaping path would reach.
    WriteContent("Outside.json", R"({"name": "Outside"})");
    // A level object's "prefab" is matched against the guid, and filePath is taken relative to
    // Resources without the extension: g-crate leads to Props/Crate and so to
    // Resources/Props/Crate.json. The last three entries lead to Outside.json by a leading "..",
    // by a ".." further in and by a full path.
    WriteContent("ResourcesDataBase.json", R"({"type": "Tessel.ResourcesDataBase", "fields": {"id": "db", "assets": [
      {"name": "Crate", "filePath": "Props/Crate", "fullPath": "", "guid": "g-crate"},
      {"name": "Bare", "filePath": "Props/Bare", "fullPath": "", "guid": "g-bare"},
      {"name": "Up", "filePath": "../Outside", "fullPath": "", "guid": "g-up"},
      {"name": "Nested", "filePath": "Props/../../Outside", "fullPath": "", "guid": "g-nested"},
      {"name": "Absolute", "filePath": ")" + contentDir + R"(/Outside", "fullPath": "", "guid": "g-absolute"}]}})");
    auto* resources = Tessel::ServiceLocator::AddSystem<Tessel::ResourcesSystem>();
    resources->dataBase = engine->Content().LoadAsset<Tessel::ResourcesDataBase>("ResourcesDataBase");
    // A fatal failure in SetUp keeps the test body from running, so a database that did not load
    // shows up here and not as a null pointer in each test.
    ASSERT_NE(resources->dataBase.Get(), nullptr);
    loader = Tessel::ServiceLocator::AddSystem<LevelLoaderSystem>();
    levelPath = dataDir + "/Test.level";
  }
  // The same file is overwritten by each call. The assertion leaves only this helper, so after a
  // failed write no level is loaded, but the calling test goes on.
  void Load(const std::string& text) {
    ASSERT_TRUE(engine::Files::WriteAllAtomic(levelPath, text));
    loader->LoadLevel(levelPath);
  }
  // Counts every error logged so far in the test, so a test with several loads has to compare with
  // the count from before.
  int Errors() const { return log->Count(engine::LogLevel::Error); }
  // Root objects made from templates (the locator and its systems are not).
  std::vector<std::string> BuiltNames() const {
    // Names come in the order the engine visits the roots. Objects a test makes itself with
    // MakeObject are listed too.
    std::vector<std::string> names;
    engine->ForEachLoadedRoot([&](engine::SceneObject& root) {
      if (root.Name() != "ServiceLocator") names.push_back(root.Name());
    });
    return names;
  }

  LevelLoaderSystem* loader = nullptr;
  std::string levelPath;
};

TEST_F(LevelFiles, BuildsEachObjectFromItsTemplateWithItsRecords) {
  // Already in the scene before the load and without components; it must still have none
  // afterwards, which shows that records reach only the objects built from the file.
  engine::SceneObject* bystander = MakeObject("Bystander");
  // The three objects cover a record for a component the template has, no records at all, and a
  // component the template lacks listed ahead of one it has. The Bare template has no Entity, so
  // nothing takes "unused-id".
  Load(Level({Object("g-crate", "First", "file-id", kEntityRecord),
              Object("g-bare", "Empty", "unused-id", ""),
              Object("g-crate", "Second", "second-id", std::string(kLampRecord) + ", " + kEntityRecord)}));
  EXPECT_EQ(Errors(), 0);
  // The object made before the load comes first, then the built ones in file order.
  EXPECT_EQ(BuiltNames(), (std::vector<std::string>{"Bystander", "First", "Empty", "Second"}));
  EXPECT_EQ(bystander->Components().size(), 0u);

  engine::SceneObject* first = engine->FindObject("First");
  Entity* entity = first->GetComponent<Entity>();
  EXPECT_EQ(entity->Id(), "file-id") << "the file's id replaces the template's";
  EXPECT_EQ(Tessel::EntityManager::GetEntity("file-id"), entity);
  // The manager must follow the change of id: finding the entity under the new id is not enough if
  // the template's id still led somewhere.
  EXPECT_EQ(Tessel::EntityManager::GetEntity("template-id"), nullptr);
  EXPECT_EQ(engine::Vec3(first->transform().Position()), engine::Vec3(1, 2, 3));
  EXPECT_EQ(first->Components().size(), 1u) << "the template's Entity took the record";

  engine::SceneObject* empty = engine->FindObject("Empty");
  EXPECT_TRUE(empty->Components().empty()) << "an empty components list adds nothing";

  engine::SceneObject* second = engine->FindObject("Second");
  ASSERT_NE(second->GetComponent<Lamp>(), nullptr) << "a listed component the template lacks is added";
  EXPECT_TRUE(second->GetComponent<Lamp>()->lit);
  // The Entity from the template and the added Lamp; a third component would mean the Entity
  // record had made a second Entity.
  EXPECT_EQ(second->Components().size(), 2u);
  EXPECT_EQ(second->GetComponent<Entity>()->Id(), "second-id");
}

TEST_F(LevelFiles, SkipsWhatCannotBeResolvedAndBuildsTheRest) {
  // The data is a Lamp's but the name asks for the Entity, so the target component exists and only
  // the type of the data is wrong.
  const std::string wrongRecord = R"({"$type": "LevelFileTest.Lamp+Data, Pawtrail", "name": "Tessel.Entity"})";
  const std::vector<std::string> uncreatable = {
      "Nope.Missing",              // no such class
      "Lamp",                      // a short name: only full names count
      "Tessel.SceneRoot",          // a component without saved state
      "Tessel.ResourcesDataBase",  // registered, but not a component
  };
  // The order matters: the mismatched record comes first, then the four names that cannot be
  // created, and the good Lamp record last. The Lamp can only be lit if none of the failures ended
  // the loop over the records.
  std::string records = wrongRecord;
  for (const auto& name : uncreatable) records += R"(, {"name": ")" + name + R"("})";
  records += std::string(", ") + kLampRecord;
  // Ghost, whose guid is not in the database, stands before Crate, so Crate is built only if the
  // loader goes on after an object it cannot resolve.
  Load(Level({Object("g-unknown", "Ghost", "ghost-id", kEntityRecord),
              Object("g-crate", "Crate", "crate-id", records)}));

  EXPECT_TRUE(log->Contains("Prefab Ghost (g-unknown) not found in resources data base."));
  EXPECT_EQ(BuiltNames(), std::vector<std::string>{"Crate"});
  // Exactly one message per name, so a failure is neither swallowed nor reported twice.
  for (const auto& name : uncreatable) EXPECT_EQ(LogCount("Unable to create component " + name), 1) << name;
  engine::SceneObject* crate = engine->FindObject("Crate");
  EXPECT_EQ(crate->Components().size(), 2u) << "only the Lamp was added";
  EXPECT_TRUE(crate->GetComponent<Lamp>()->lit) << "records after the skipped ones still apply";
  EXPECT_TRUE(log->Contains("the Tessel.Entity record of Crate cannot be applied"));
  EXPECT_EQ(crate->GetComponent<Entity>()->Id(), "template-id") << "a record that failed assigns no id";
}

TEST_F(LevelFiles, ResourcePathsThatLeaveTheResourcesAreRefusedBeforeAnythingIsOpened) {
  Load(Level({Object("g-up", "Up", "", ""), Object("g-nested", "Nested", "", ""),
              Object("g-absolute", "Absolute", "", "")}));
  // Outside.json exists and is a valid template, so a path that got through would have built a
  // root here instead of merely failing to find a file.
  EXPECT_TRUE(BuiltNames().empty());
  // One error for each of the three objects, so the first refusal does not end the load.
  EXPECT_EQ(Errors(), 3);
  EXPECT_TRUE(log->Contains("\"../Outside\", which is refused because it contains \"..\""));
  EXPECT_TRUE(log->Contains("\"Props/../../Outside\", which is refused because it contains \"..\""));
  EXPECT_TRUE(log->Contains("which is refused because it is absolute"));
  // Asked directly, the content library refuses the path as well.
  EXPECT_EQ(engine->Content().LoadTemplate("../Outside"), nullptr);
}

TEST(ContentPath, OnlyPathsThatStayInsideTheirFolderPass) {
  // "a..b/c.." and "..." contain two dots in a row, but no part between slashes is exactly "..",
  // so they are ordinary names.
  for (const char* ok : {"Props/Crate", "Levels/Test/Level1", "a/./b", "a..b/c..", "...", "Level 1"})
    EXPECT_EQ(engine::ContentPathProblem(ok), std::nullopt) << ok;
  // A ".." part is refused even where the path would end inside the folder, as in "a/../b".
  // Backslashes count as separators, and a drive letter makes a path as unacceptable as a leading
  // slash does.
  for (const char* bad : {"", "/etc/passwd", "..", "../x", "a/..", "a/../b", "a\\..\\b", "C:/x"})
    EXPECT_NE(engine::ContentPathProblem(bad), std::nullopt) << bad;
}

TEST_F(LevelFiles, AFileThatCannotBeReadOrParsedBuildsNothing) {
  const std::string good = Level({Object("g-crate", "Crate", "crate-id", kEntityRecord)});
  // Wraps a single record in an otherwise valid level, so that only the record can be the cause of
  // the failure.
  auto crateWith = [](const char* record) { return Level({Object("g-crate", "Crate", "x", record)}); };
  // Some cases rest on details: 1e400 is above the largest double, about 1.8e308; the byte 0xE2
  // opens a three-byte UTF-8 sequence, but the plain letter "t" follows; and the NUL is inserted
  // into a std::string, which keeps its length, so the text after it still reaches the file.
  const std::pair<const char*, std::string> cases[] = {
      {"not JSON", "level one"},
      {"truncated", good.substr(0, good.size() / 2)},
      {"wrong shape", R"({"gameObjects": {"id": "x"}})"},
      {"unknown record class", crateWith(R"({"$type": "Nope+Data, Pawtrail", "name": "Tessel.Entity"})")},
      {"non-record class", crateWith(R"({"$type": "Tessel.Entity, Pawtrail", "name": "Tessel.Entity"})")},
      {"nested too deep", crateWith(("{\"x\": " + std::string(60000, '[') + std::string(60000, ']') + "}").c_str())},
      {"a number beyond a double", crateWith(R"({"$type": "Tessel.Entity+Data, Pawtrail", "position": {"x": 1e400}})")},
      {"empty", ""},
      {"not UTF-8", Level({Object("g-crate", "Cr\xe2te", "x", kEntityRecord)})},
      {"a NUL byte", std::string(good).insert(good.size() / 2, 1, '\0')},
  };
  for (const auto& [label, text] : cases) {
    // The log is not cleared between cases, so each one is measured against the count before it:
    // one more error means that a bad file is reported once, not once per object or record.
    const int before = Errors();
    Load(text);
    EXPECT_EQ(Errors(), before + 1) << label;
    EXPECT_TRUE(log->Entries().back().message.find(levelPath) != std::string::npos) << label << ": names the file";
    // A file that fails to parse builds nothing, even if its object names a known template. In the
    // test of unresolved names above, by contrast, the file parses and only the entries concerned
    // are skipped.
    EXPECT_TRUE(BuiltNames().empty()) << label;
  }
  // These two call the loader directly, because Load would first write a file at levelPath.
  loader->LoadLevel(dataDir + "/missing.level");
  EXPECT_TRUE(log->Contains("Level file " + dataDir + "/missing.level cannot be read: it does not exist"));
  loader->LoadLevel(dataDir);
  EXPECT_TRUE(log->Contains("Level file " + dataDir + " cannot be read: it is a folder, not a file"));
  EXPECT_TRUE(BuiltNames().empty());
}

TEST_F(LevelFiles, ALevelWrittenFromLiveObjectsLoadsBackThroughTheFile) {
  // The dereference relies on Props/Crate having been written in SetUp. Its only component is the
  // Entity; the Lamp is added below so that the trip also covers a component the template lacks.
  engine::SceneObject* original = engine->Instantiate(*engine->Content().LoadTemplate("Props/Crate"));
  original->transform().SetPosition({4, 0.5f, -2});
  original->transform().SetEulerAngles({0, 90, 0});
  original->transform().SetLocalScale({2, 2, 2});
  Lamp* lamp = original->AddComponent<Lamp>();
  lamp->lit = true;

  Tessel::SceneData level;
  Tessel::SceneObjectData& object = level.gameObjects.emplace_back();
  // Neither the id nor the name comes from the template, so finding them after the load shows that
  // they were read from the file. The original is still in the scene, and the new name keeps
  // FindObject from returning it.
  object.id = "saved-id";
  object.prefab = "g-crate";
  object.objectName = "Restored";
  // Asking for the interface collects the Entity and the Lamp without naming either class.
  for (Tessel::ISaveLoad* component : original->GetComponents<Tessel::ISaveLoad>()) {
    auto record = component->GetSaveData();
    // typeid on the dereferenced pointer gives the class of the actual object, such as Lamp, and
    // not ISaveLoad. The loader picks the component by this name, so a record without it could not
    // be matched.
    record->name = Tessel::FullTypeName(typeid(*component));
    // The level takes over ownership, and record is empty after the move, so its name has to be
    // set before this.
    object.components.push_back(std::move(record));
  }
  Load(Tessel::WriteSceneData(level));

  EXPECT_EQ(Errors(), 0);
  engine::SceneObject* restored = engine->FindObject("Restored");
  ASSERT_NE(restored, nullptr);
  EXPECT_EQ(restored->GetComponent<Entity>()->Id(), "saved-id");
  EXPECT_TRUE(restored->GetComponent<Lamp>()->lit);
  const engine::Transform& t = restored->transform();
  EXPECT_EQ(engine::Vec3(t.Position()), engine::Vec3(4, 0.5f, -2));
  // The angle is compared with a tolerance, the position and scale exactly: 4, 0.5, -2 and 2 have
  // exact binary values, so nothing is rounded on the way through text.
  EXPECT_NEAR(t.EulerAngles().y, 90, 1e-3);
  EXPECT_EQ(engine::Vec3(t.LocalScale()), engine::Vec3(2, 2, 2));
  // at throws if the id is missing, which fails the test, whereas operator[] would add an empty
  // entry.
  EXPECT_EQ(LevelLoaderSystem::GetAllEntitiesInScene().at("saved-id").Get(), restored->GetComponent<Entity>());
}
