// Entity state files: the exact file format, a save-edit-load round trip through the real file,
// and the wipe on every kind of unreadable file.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

#include "engine/platform/files.hpp"
#include "engine/platform/preferences.hpp"
#include "framework/core/entity.hpp"
#include "framework/core/entity_manager.hpp"
#include "framework/data/save_load_system.hpp"
#include "tests/framework/core/framework_fixture.hpp"

#include "engine/reflect/type_builder.hpp"

using Brindle::SaveLoadSystem;
using framework_testing::FrameworkTest;
using Tessel::Entity;

namespace save_load_test {

// A second saved component with a record class of its own.
class Lamp : public engine::Component, public Tessel::ISaveLoad {
 public:
  // The record is a class apart from the component. Its reflected name goes into "$type", while
  // the component's own name goes into the "name" entry.
  struct Data : Tessel::ComponentData {
    bool lit = false;
    int hue = 0;
  };
  bool lit = false;
  int hue = 0;
  bool nothingToSave = false;
  std::unique_ptr<Tessel::ComponentData> GetSaveData() override {
    if (nothingToSave) return nullptr;
    auto d = std::make_unique<Data>();
    d->lit = lit;
    d->hue = hue;
    return d;
  }
  void SetSaveData(const Tessel::ComponentData& componentData) override {
    // A cast to a reference throws std::bad_cast when the record is of another class, so a
    // mismatched record cannot be applied by halves.
    const auto& d = dynamic_cast<const Data&>(componentData);
    lit = d.lit;
    hue = d.hue;
  }
};

}  // namespace save_load_test

using save_load_test::Lamp;

PAWTRAIL_REFLECT(save_load_test::Lamp, "SaveTest.Lamp") { t.Base<engine::Component>(); }
// These names and their order are part of the file format: the exact-format test expects "lit",
// then "hue", then the "name" of the base record, although the base is registered first.
PAWTRAIL_REFLECT(save_load_test::Lamp::Data, "SaveTest.Lamp+Data") {
  t.Base<Tessel::ComponentData>();
  t.Field("lit", &save_load_test::Lamp::Data::lit);
  t.Field("hue", &save_load_test::Lamp::Data::hue);
}

class SaveLoad : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    // The entity registry is used through static calls, not through an object of this fixture, so
    // it is emptied before the test makes entities with ids of its own.
    Tessel::EntityManager::Clear();
    system = Tessel::ServiceLocator::AddSystem<SaveLoadSystem>();
    // This has to be the place the system itself uses, since the tests read, damage and delete the
    // file behind its back.
    path = dataDir + "/SaveData.json";
  }
  Entity* MakeEntity(const std::string& name, const std::string& id) {
    engine::SceneObject* o = MakeObject(name);
    // The object is inactive while the component is added and given its id, so the entity is first
    // activated with the id the test chose.
    o->SetActive(false);
    Entity* e = o->AddComponent<Entity>();
    e->SetId(id);
    o->SetActive(true);
    return e;
  }
  std::string File() const { return engine::Files::ReadAll(path).value_or("<none>"); }
  void WriteFile(const std::string& text) const { ASSERT_TRUE(engine::Files::WriteAllAtomic(path, text)); }
  // A wipe leaves three traces: no file, no CurrentLevel preference and the reset message. The key
  // and the message prove something only if the test set the preference and cleared older log
  // entries beforehand.
  bool Wiped() const {
    return !engine::Files::Exists(path) && !engine::Preferences::HasKey("CurrentLevel") &&
           log->Contains("Reseting game!!!");
  }

  SaveLoadSystem* system = nullptr;
  std::string path;
};

TEST_F(SaveLoad, TheFileFormatIsExact) {
  Entity* crate = MakeEntity("Crate", "crate-id");
  crate->transform().SetPosition({1, 2.5f, -3});
  crate->transform().SetLocalScale({2, 2, 2});
  Entity* lampEntity = MakeEntity("Lamp", "lamp-id");
  // With false the lamp keeps its local values and so moves along with the crate. The expected
  // text shows what is stored: its position is the world one, 1, 2.5, -3, but its scale is the
  // local 1, not the 2 it inherits.
  lampEntity->transform().SetParent(&crate->transform(), false);
  Lamp* lamp = lampEntity->sceneObject().AddComponent<Lamp>();
  lamp->lit = true;
  lamp->hue = 7;
  // An entity whose object is inactive at the time of saving gets no record, so "hidden-id" is
  // absent from the expected text.
  MakeEntity("Hidden", "hidden-id")->sceneObject().SetActive(false);

  system->Save();
  EXPECT_TRUE(log->Contains("Saving state to " + path));
  // The numbers are passed as text to pin their spelling too: a whole number is written with ".0",
  // as in "-3.0".
  auto v = [](const char* x, const char* y, const char* z) {
    return engine::Format("{\n            \"x\": {0},\n            \"y\": {1},\n            \"z\": {2}\n          }",
                          {x, y, z});
  };
  // Entities appear in the order they were made, and each one's own record comes before those of
  // its other components. An entity without a parent still writes parentId, as null.
  const std::string expected =
      "{\n"
      "  \"gameObjects\": [\n"
      "    {\n"
      "      \"id\": \"crate-id\",\n"
      "      \"components\": [\n"
      "        {\n"
      "          \"$type\": \"Tessel.Entity+Data, Pawtrail\",\n"
      "          \"position\": " + v("1.0", "2.5", "-3.0") + ",\n"
      "          \"rotation\": " + v("0.0", "0.0", "0.0") + ",\n"
      "          \"scale\": " + v("2.0", "2.0", "2.0") + ",\n"
      "          \"parentId\": null,\n"
      "          \"name\": \"Tessel.Entity\"\n"
      "        }\n"
      "      ],\n"
      "      \"prefab\": null,\n"
      "      \"objectName\": null\n"
      "    },\n"
      "    {\n"
      "      \"id\": \"lamp-id\",\n"
      "      \"components\": [\n"
      "        {\n"
      "          \"$type\": \"Tessel.Entity+Data, Pawtrail\",\n"
      "          \"position\": " + v("1.0", "2.5", "-3.0") + ",\n"
      "          \"rotation\": " + v("0.0", "0.0", "0.0") + ",\n"
      "          \"scale\": " + v("1.0", "1.0", "1.0") + ",\n"
      "          \"parentId\": \"crate-id\",\n"
      "          \"name\": \"Tessel.Entity\"\n"
      "        },\n"
      "        {\n"
      "          \"$type\": \"SaveTest.Lamp+Data, Pawtrail\",\n"
      "          \"lit\": true,\n"
      "          \"hue\": 7,\n"
      "          \"name\": \"SaveTest.Lamp\"\n"
      "        }\n"
      "      ],\n"
      "      \"prefab\": null,\n"
      "      \"objectName\": null\n"
      "    }\n"
      "  ]\n"
      "}";
  EXPECT_EQ(File(), expected);
}

TEST_F(SaveLoad, ObjectsWithoutARecordAreLeftOutAndAnEmptyListStaysOnOneLine) {
  // The lamp could supply a record, but its object has no Entity and so no id to file it under.
  MakeObject("No entity")->AddComponent<Lamp>();
  system->Save();
  EXPECT_EQ(File(), "{\n  \"gameObjects\": []\n}");
}

TEST_F(SaveLoad, SaveEditLoadRestoresEveryEntityThroughTheFile) {
  Entity* parent = MakeEntity("Parent", "parent-id");
  parent->transform().SetPosition({4, 0, 0});
  parent->transform().SetEulerAngles({0, 90, 0});
  Entity* dog = MakeEntity("Dog", "dog-id");
  dog->transform().SetParent(&parent->transform());
  dog->transform().SetPosition({1, 2, 3});
  dog->transform().SetEulerAngles({0, 45, 0});
  Lamp* lamp = dog->sceneObject().AddComponent<Lamp>();
  lamp->lit = true;
  lamp->hue = 3;
  system->Save();

  // Each value checked after the load is changed first, so that it can only be right if the file
  // restored it.
  dog->transform().SetPosition({9, 9, 9});
  dog->transform().SetEulerAngles({0, 0, 0});
  parent->transform().SetPosition({0, 0, 0});
  lamp->lit = false;
  lamp->hue = 0;
  system->Load();

  EXPECT_TRUE(log->Contains("Loading state from " + path));
  EXPECT_TRUE(engine::ApproxEqual(parent->transform().Position(), {4, 0, 0}));
  // The dog hangs under a parent that is moved and turned by the same load. Its world position
  // comes out right only if the parent is not moved after the dog is placed. The tolerance allows
  // for rounding through the parent's 90 degree turn.
  EXPECT_TRUE(engine::ApproxEqual(dog->transform().Position(), {1, 2, 3}, 1e-3f));
  EXPECT_NEAR(dog->transform().EulerAngles().y, 45.0f, 1e-2f);
  EXPECT_TRUE(lamp->lit);
  EXPECT_EQ(lamp->hue, 3);
  EXPECT_EQ(dog->transform().Parent(), &parent->transform()) << "the parent id is not re-applied";
  EXPECT_TRUE(engine::Files::Exists(path));
  EXPECT_EQ(log->Count(engine::LogLevel::Warning) + log->Count(engine::LogLevel::Error), 0);
}

TEST_F(SaveLoad, AnIdTheSceneLacksIsSkippedAndTheRestIsApplied) {
  Entity* a = MakeEntity("A", "a-id");
  Entity* b = MakeEntity("B", "b-id");
  a->transform().SetPosition({1, 0, 0});
  b->transform().SetPosition({2, 0, 0});
  system->Save();
  std::string text = File();
  // The 6 characters are "a-id" with its quotes. The record of A now names an id that no entity in
  // the scene has.
  text.replace(text.find("\"a-id\""), 6, "\"gone\"");
  WriteFile(text);
  a->transform().SetPosition({0, 0, 0});
  b->transform().SetPosition({0, 0, 0});

  system->Load();
  EXPECT_EQ(LogCount("Load state: Entity gone not found. Ignored"), 1);
  // B's record follows the unmatched one and is still applied, while A stays where the test put
  // it.
  EXPECT_EQ(b->transform().Position(), (engine::Vec3{2, 0, 0}));
  EXPECT_EQ(a->transform().Position(), (engine::Vec3{0, 0, 0}));
  EXPECT_TRUE(engine::Files::Exists(path)) << "a missing entity is not corruption";
}

TEST_F(SaveLoad, WithoutAFileNothingHappens) {
  engine::Preferences::SetInt("CurrentLevel", 4);
  // A missing file reads as an empty JSON object, not as an error.
  EXPECT_EQ(SaveLoadSystem::ReadSaveDataFromFile(), "{}");
  EXPECT_FALSE(system->ExistSaveFile());
  log->Clear();
  // Having no save counts as intact, and the check does not log anything about it.
  EXPECT_TRUE(system->CheckIntegrity());
  EXPECT_TRUE(log->Entries().empty());
  // Two entities with one id would make Load wipe the progress if there were a file. Without one
  // it leaves CurrentLevel at 4.
  MakeEntity("A", "same");
  MakeEntity("B", "same")->SetId("same");
  system->Load();
  EXPECT_EQ(engine::Preferences::GetInt("CurrentLevel"), 4);
}

TEST_F(SaveLoad, AReadableFileIsReportedOkAndKept) {
  MakeEntity("A", "a-id");
  system->Save();
  EXPECT_TRUE(system->CheckIntegrity());
  EXPECT_EQ(LogCount("Integrity of state in " + path + ": OK"), 1);
  EXPECT_TRUE(system->ExistSaveFile());
}

// Every file here is unreadable or does not fit the scene: Load and CheckIntegrity both delete it
// and clear the preferences store.
TEST_F(SaveLoad, AnUnreadableFileIsWipedByLoadAndByCheckIntegrity) {
  Entity* a = MakeEntity("A", "a-id");
  a->transform().SetPosition({5, 6, 7});
  system->Save();
  const std::string good = File();
  const std::string entityRecord = "\"$type\": \"Tessel.Entity+Data, Pawtrail\"";
  // Damages one spot of the good file. The text to replace must occur in it: find would otherwise
  // return npos, and replace would throw std::out_of_range.
  auto with = [&](const std::string& from, const std::string& to) {
    std::string t = good;
    t.replace(t.find(from), from.size(), to);
    return t;
  };
  // The numeric rows sit just past two limits: 1e400 is more than a double can hold (about
  // 1.8e308), while 1e39 fits a double but not a float (about 3.4e38). The last two rows are
  // well-formed: one names a component that A does not have, the other drops the "$type" entry.
  struct Case {
    const char* what;
    std::string text;
    bool readable;  // readable, but not applicable to this scene
  } cases[] = {
      {"not JSON", "this is not JSON", false},
      {"truncated", good.substr(0, good.size() / 2), false},
      {"empty", "", false},
      {"a list at the root", "[]", false},
      {"gameObjects not a list", R"({"gameObjects": {"id": "a-id"}})", false},
      {"a null component record", R"({"gameObjects": [{"id": "a-id", "components": [null]}]})", false},
      {"an unknown record class", with(entityRecord, "\"$type\": \"Tessel.Nothing+Data, Pawtrail\""), false},
      {"a class of another module", with(entityRecord, "\"$type\": \"Tessel.Entity+Data, Elsewhere\""), false},
      {"a class that is not a record", with(entityRecord, "\"$type\": \"Tessel.Entity, Pawtrail\""), false},
      {"a field of the wrong type", with("\"x\": 5.0", "\"x\": \"five\""), false},
      {"nested too deep", with("\"x\": 5.0", "\"x\": 5.0, \"more\": " + std::string(60000, '[') + std::string(60000, ']')), false},
      {"a number beyond a double", with("\"x\": 5.0", "\"x\": 1e400"), false},
      {"a number beyond a float", with("\"x\": 5.0", "\"x\": 1e39"), false},
      {"text that is not UTF-8", with("\"a-id\"", "\"a-\xff\""), false},
      {"a NUL byte", good + std::string(1, '\0'), false},
      {"a component the entity lacks", with("\"name\": \"Tessel.Entity\"", "\"name\": \"SaveTest.Lamp\""), true},
      {"a record the component refuses", with(entityRecord + ",", ""), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile(c.text);
    engine::Preferences::SetInt("CurrentLevel", 3);
    // The log is emptied before each half, or the reset message of an earlier case would satisfy
    // Wiped() and the counts of 1 would be off.
    log->Clear();
    // CheckIntegrity only reads the file and does not apply it to the scene, so it passes the two
    // rows marked readable. Load, below, fails on them too.
    EXPECT_EQ(system->CheckIntegrity(), c.readable);
    if (!c.readable) {
      EXPECT_EQ(LogCount("Integrity of state in " + path + ": WRONG"), 1);
      EXPECT_TRUE(Wiped());
    }

    // The check above may have deleted the file and the preference, so both are put back for Load
    // to have something to wipe.
    WriteFile(c.text);
    engine::Preferences::SetInt("CurrentLevel", 3);
    log->Clear();
    system->Load();
    EXPECT_TRUE(Wiped());
    const auto warnings = log->Messages(engine::LogLevel::Warning);
    // Exactly one warning per failed load. The assertion also guards the index below, and the text
    // after the matched prefix may differ from case to case.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].rfind(
                  "ERROR: Save file is corrupted. All progression has beenn deleted and game is reseted ", 0),
              0u)
        << warnings[0];
  }
}

// The reader calls a file with null for a number corrupt and wipes everything, so such a file
// is never written: the save is refused and the previous file stays.
TEST_F(SaveLoad, ANonFinitePositionIsRefusedAtSaveAndThePreviousFileStays) {
  Entity* a = MakeEntity("A", "a-id");
  system->Save();
  const std::string before = File();
  engine::Preferences::SetInt("CurrentLevel", 5);
  // JSON has no notation for either value, so both must be stopped before anything is written.
  for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    a->transform().SetPosition({1, bad, 0});
    log->Clear();
    system->Save();
    // The text is compared in full, so a partly written file would be caught as well.
    EXPECT_EQ(File(), before);
    const auto errors = log->Messages(engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    // The field path leads to the bad value: first entity, its first record, the y of its
    // position.
    EXPECT_EQ(errors[0], "Saving state failed, " + path + " is unchanged: SaveData.json, field "
                         "gameObjects[0].components[0].position.y: not a finite number: NaN and infinity cannot be written");
  }
  EXPECT_TRUE(system->CheckIntegrity());
  EXPECT_EQ(engine::Preferences::GetInt("CurrentLevel"), 5);
}

TEST_F(SaveLoad, AFolderWhereTheFileShouldBeIsReportedAndWipesNothing) {
  // Creates a folder under the very name of the save file, so the path exists but cannot be read
  // as a file.
  std::filesystem::create_directories(path);
  engine::Preferences::SetInt("CurrentLevel", 5);
  MakeEntity("A", "a-id");
  EXPECT_TRUE(system->CheckIntegrity());
  system->Load();
  // One message from CheckIntegrity and one from Load.
  EXPECT_EQ(LogCount(path + " is a folder, not a file; there is no saved state to read"), 2);
  EXPECT_EQ(engine::Preferences::GetInt("CurrentLevel"), 5);
  EXPECT_FALSE(log->Contains("Reseting game!!!"));
  EXPECT_TRUE(std::filesystem::is_directory(path));
  std::filesystem::remove(path);
}

TEST_F(SaveLoad, TwoEntitiesWithOneIdWipeEvenAValidFile) {
  MakeEntity("A", "a-id");
  system->Save();
  engine::Preferences::SetInt("CurrentLevel", 3);
  // B takes over A's id only after the save, so the file itself is valid. The clash is in the
  // scene, where a record for "a-id" no longer points to one entity.
  MakeEntity("B", "b-id")->SetId("a-id");
  system->Load();
  EXPECT_TRUE(Wiped());
}

TEST_F(SaveLoad, StateAppliedBeforeTheFailureStays) {
  Entity* a = MakeEntity("A", "a-id");
  Entity* b = MakeEntity("B", "b-id");
  a->transform().SetPosition({1, 1, 1});
  system->Save();
  std::string text = File();
  const std::string second = "\"name\": \"Tessel.Entity\"";
  // rfind picks the last match, which is in B's record because A was saved first. B has no Lamp,
  // so the load gets through A and then fails on B.
  text.replace(text.rfind(second), second.size(), "\"name\": \"SaveTest.Lamp\"");
  WriteFile(text);
  a->transform().SetPosition({0, 0, 0});
  system->Load();
  // A was put back to the origin before the load, so 1, 1, 1 comes from the file: what was applied
  // before the failure is not rolled back, though the file is wiped.
  EXPECT_EQ(a->transform().Position(), (engine::Vec3{1, 1, 1}));
  EXPECT_TRUE(Wiped());
  (void)b;
}
