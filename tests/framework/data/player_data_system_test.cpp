// Player data: the exact file format, overlaying a file on the authored record, bad files kept
// aside, and saving that tells the truth.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/platform/files.hpp"
#include "framework/core/service_locator.hpp"
#include "framework/data/player_data_system.hpp"
#include "tests/framework/core/framework_fixture.hpp"
#include "tests/framework/data/data_fixture.hpp"

using namespace std::string_literals;

using data_testing::ReadFile;
using data_testing::WriteFile;
using Tessel::PlayerDataBase;
using Tessel::PlayerDataSystem;
using Tessel::ServiceLocator;
using Dogs = std::vector<PlayerDataBase::SavedDogs>;
using V = std::vector<std::string>;

namespace {

// A plain copy of the record's four data fields, so a test can compare the whole record in one
// EXPECT_EQ. Of makes the copy and PrintTo makes a mismatch readable.
struct Values {
  int32_t level;
  Dogs savedDogs;
  int32_t cookies;
  int64_t metaUpdateTimestamp;
  // Compares member by member, including each saved dog in order.
  bool operator==(const Values&) const = default;
};

Values Of(const PlayerDataBase& r) { return {r.level, r.savedDogs, r.cookies, r.metaUpdateTimestamp}; }

// gtest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// Values.
void PrintTo(const Values& v, std::ostream* os) {
  *os << "{level " << v.level << ", dogs";
  for (const auto& d : v.savedDogs) *os << " (" << d.breed << "," << d.skin << ")";
  *os << ", cookies " << v.cookies << ", timestamp " << v.metaUpdateTimestamp << "}";
}

// The two sets differ in every field, so any single value shows whether it came from the authored
// record or from a fresh one.
const Values kAuthored{7, {{2, 1}}, 30, 123};
const Values kFresh{0, {}, 0, -1};

}  // namespace

class PlayerData : public framework_testing::FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    ResetAuthored();
    path = PlayerDataSystem::FilePath();
  }
  // Loading writes into the authored record itself, so a table of cases has to restore it each
  // time.
  void ResetAuthored() {
    authored.level = kAuthored.level;
    authored.savedDogs = kAuthored.savedDogs;
    authored.cookies = kAuthored.cookies;
    authored.metaUpdateTimestamp = kAuthored.metaUpdateTimestamp;
  }
  // Between the cases of a table: no system, no files, the authored values back.
  void NextCase(PlayerDataSystem* system) {
    // Destroys the old system before its files and record are reset, as the next case registers a
    // new one. Removing a file that does not exist is not an error here, and clearing the log lets
    // Errors() count for one case alone.
    engine->DestroyImmediate(&system->sceneObject());
    std::filesystem::remove(path);
    std::filesystem::remove(path + ".bad");
    ResetAuthored();
    log->Clear();
  }
  // The system as the start-up scene makes it: authored record in place before its creation hook.
  PlayerDataSystem* MakeSystem() {
    engine::SceneObject* holder = MakeObject("PlayerDataSystem");
    // While the holder is inactive, adding the component does not run its creation hook. That
    // leaves time to set the record and register the system. With an active holder, Load() would
    // run before the record was in place.
    holder->SetActive(false);
    auto* system = holder->AddComponent<PlayerDataSystem>();
    // Author compares the field's type exactly, so the value is passed as an engine::Ref and not
    // as a plain pointer.
    data_testing::Author(system, "_playerDataBase", engine::Ref<PlayerDataBase>(&authored));
    ServiceLocator::AddSystem(system);
    holder->SetActive(true);  // creation hook: Load()
    return system;
  }
  int Errors() const { return log->Count(engine::LogLevel::Error); }

  PlayerDataBase authored;
  std::string path;
};

// The authored record serves only as the base for an existing file. With no file the system works
// on a separate, fresh record, so the asset keeps its values, and neither loading nor running
// frames creates a file.
TEST_F(PlayerData, WithoutAFileTheRecordIsFreshAndNothingIsWrittenUntilSave) {
  PlayerDataSystem* system = MakeSystem();
  EXPECT_EQ(Of(*system->PlayerDataBase()), kFresh) << "the authored values are not used";
  EXPECT_NE(system->PlayerDataBase(), &authored);
  StepFrames(3);
  EXPECT_FALSE(engine::Files::Exists(path));

  system->Save();
  EXPECT_EQ(ReadFile(path), "{\"level\":0,\"savedDogs\":[],\"cookies\":0,\"metaUpdateTimestamp\":-1}");
  EXPECT_TRUE(log->Contains("Saved PlayerData to " + path + "\n{\"level\":0,"));
  EXPECT_EQ(Errors(), 0);
}

TEST_F(PlayerData, TheFileIsCompactJsonWithKeysInFieldOrderAndA64BitTimestamp) {
  PlayerDataSystem* system = MakeSystem();
  PlayerDataBase& record = *system->PlayerDataBase();
  record.level = 3;
  record.savedDogs = {{0, 1}, {0, 3}};
  record.cookies = 12;
  record.metaUpdateTimestamp = 1700000000123;  // beyond 32 bits
  system->Save();
  EXPECT_EQ(ReadFile(path),
            "{\"level\":3,\"savedDogs\":[{\"breed\":0,\"skin\":1},{\"breed\":0,\"skin\":3}],\"cookies\":12,"
            "\"metaUpdateTimestamp\":1700000000123}");
  // Saving goes through a temporary file beside the real one, and a successful save must not leave
  // it behind.
  EXPECT_FALSE(engine::Files::Exists(path + ".tmp"));
}

TEST_F(PlayerData, AFileReplacesTheFieldsItHasAndLeavesTheAuthoredValuesOfTheRest) {
  struct Case {
    const char* file;
    Values expected;
  };
  // A list in the file replaces the authored list as a whole and is not merged with it, so an
  // empty list clears it. Unknown keys are skipped at the top level and inside a dog. A number
  // written as a double is accepted if it is whole and fits: 12.0 gives 12.
  const Case cases[] = {
      {"{\"cookies\":5}", {7, {{2, 1}}, 5, 123}},
      {"{\"cookies\":5,\"unknown\":1,\"more\":{\"x\":[]}}", {7, {{2, 1}}, 5, 123}},
      {"{\"savedDogs\":[{\"breed\":1,\"skin\":2,\"hat\":true},{\"breed\":3,\"skin\":0}]}", {7, {{1, 2}, {3, 0}}, 30, 123}},
      {"{\"savedDogs\":[]}", {7, {}, 30, 123}},
      {"{\"metaUpdateTimestamp\":4102444800000}", {7, {{2, 1}}, 30, 4102444800000}},
      {"{}", kAuthored},
      {"{\"level\":1,\"savedDogs\":[{\"breed\":4,\"skin\":2}],\"cookies\":9,\"metaUpdateTimestamp\":-1}", {1, {{4, 2}}, 9, -1}},
      {" \n{ \"cookies\" : 5 }\n", {7, {{2, 1}}, 5, 123}},
      {"{\"cookies\":12.0,\"level\":-2147483648.0}", {-2147483648, {{2, 1}}, 12, 123}},  // whole numbers as doubles
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.file);
    WriteFile(path, k.file);
    PlayerDataSystem* system = MakeSystem();
    // With a file present the system uses the authored record itself, unlike the separate one it
    // makes without a file.
    EXPECT_EQ(system->PlayerDataBase(), &authored);
    EXPECT_EQ(Of(authored), k.expected);
    EXPECT_EQ(Errors(), 0);
    EXPECT_FALSE(engine::Files::Exists(path + ".bad"));
    NextCase(system);
  }
}

// Loading is all or nothing. For {"level":9,"cookies":true} the level is valid and comes first,
// yet it has to stay 7, because the wrong type after it rejects the whole file.
TEST_F(PlayerData, ABadFileChangesNothingIsReportedAndIsKeptAsideFromTheNextSave) {
  // Well-formed JSON apart from its depth of 60000 nested arrays. The cookies value at the end
  // would show up in the record if the file were accepted.
  const std::string deep = "{\"x\":" + std::string(60000, '[') + std::string(60000, ']') + ",\"cookies\":7}";
  // The s suffix makes a std::string that keeps the NUL bytes; as a plain literal the text would
  // end at the first one and become a valid file. The number cases sit at or past the limits:
  // 4294967296 is 2^32, which cut to 32 bits would read as 0, and 9223372036854775808.0 is 2^63,
  // one more than int64_t can hold.
  const std::string files[] = {
      deep,                                               // crashed every start
      "{\"cookies\":1e400}",                              // stopped the game with an escaped exception
      "{\"level\":9,\"name\":\"caf\xe9\"}",                // not UTF-8
      "{\"cookies\":5}\0\0\0"s,             // NUL bytes after a crash
      std::string(64, '\0'),
      "{\"level\":9,\"cookies\":5",                       // truncated
      "{cookies:5}",                                      // malformed
      "",                                                 // empty
      "null",                                             // not an object
      "[1,2]",
      "{\"cookies\":\"5\"}",                              // wrong-typed
      "{\"level\":9,\"cookies\":true}",                  // wrong-typed after a good key
      "{\"savedDogs\":{\"breed\":1}}",
      "{\"savedDogs\":[{\"breed\":1},{\"breed\":\"Beagle\"}]}",
      "{\"cookies\":4294967296}",                         // does not fit 32 bits
      "{\"cookies\":3000000000.0,\"level\":1e10}",           // once read as -2147483648
      "{\"cookies\":2.5}",
      "{\"metaUpdateTimestamp\":9223372036854775808.0}",
  };
  for (const std::string& file : files) {
    // Shortened because the deeply nested case is over 120000 characters long.
    SCOPED_TRACE(file.substr(0, 60));
    WriteFile(path, file);
    PlayerDataSystem* system = MakeSystem();
    EXPECT_EQ(Of(authored), kAuthored) << "no field changes, not even those before the fault";
    // Fatal, since the next line takes the first message and there has to be one.
    ASSERT_EQ(Errors(), 1);
    const std::string error = log->Messages(engine::LogLevel::Error)[0];
    EXPECT_EQ(error.rfind("PlayerData: " + path + " is not valid player data (", 0), 0u) << error;
    EXPECT_NE(error.find("moving the file to " + path + ".bad"), std::string::npos) << error;
    // The file is moved rather than copied: its old path is free and the bytes under the new name
    // are unchanged. The save below can then write the kept values without overwriting it.
    EXPECT_FALSE(engine::Files::Exists(path));
    EXPECT_EQ(ReadFile(path + ".bad"), file);

    system->Save();
    EXPECT_EQ(ReadFile(path), PlayerDataSystem::ToFileText(authored)) << "a fresh file with the kept values";
    EXPECT_EQ(ReadFile(path + ".bad"), file) << "the bad file survives the save";
    NextCase(system);
  }
}

// An existing .bad file is never overwritten. "first" already holds that name, so "second" goes to
// .bad.2, and "third", read by a second Load() on the same system, goes to .bad.3.
TEST_F(PlayerData, EachBadFileIsKeptUnderANameOfItsOwn) {
  WriteFile(path + ".bad", "first");
  WriteFile(path, "second");
  PlayerDataSystem* system = MakeSystem();
  WriteFile(path, "third");
  system->Load();
  EXPECT_EQ(ReadFile(path + ".bad"), "first");
  EXPECT_EQ(ReadFile(path + ".bad.2"), "second");
  EXPECT_EQ(ReadFile(path + ".bad.3"), "third");
  EXPECT_TRUE(log->Contains("moving the file to " + path + ".bad.3"));
  EXPECT_EQ(Of(authored), kAuthored);
  std::filesystem::remove(path + ".bad.2");
  std::filesystem::remove(path + ".bad.3");
}

TEST_F(PlayerData, AFolderWhereTheFileShouldBeIsReportedAsAFolderAndLeftAlone) {
  std::filesystem::create_directories(path);
  MakeSystem();
  EXPECT_EQ(Of(authored), kAuthored);
  // Comparing the whole list also proves that this is the only error. Unlike a bad file, the
  // folder is not moved aside.
  EXPECT_EQ(log->Messages(engine::LogLevel::Error),
            V{"PlayerData: " + path + " is a folder, not a file; keeping the current values"});
  EXPECT_TRUE(std::filesystem::is_directory(path));
  std::filesystem::remove(path);
}

// The folder standing at the temporary path has a child, so a plain remove cannot clear it out of
// the way either.
TEST_F(PlayerData, AFailedSaveKeepsThePreviousFileAndIsNotReportedAsSaved) {
  PlayerDataSystem* system = MakeSystem();
  system->Save();
  const auto before = ReadFile(path);
  // Make the replacement fail: the temporary file cannot be created where a folder stands.
  std::filesystem::create_directories(path + ".tmp/blocker");
  // Changed so that a save that did get through would give a file different from the earlier copy.
  system->PlayerDataBase()->cookies = 99;
  // The first save logged its success, which would otherwise trip the last check of this test.
  log->Clear();
  system->Save();
  EXPECT_EQ(ReadFile(path), before);
  EXPECT_EQ(log->Messages(engine::LogLevel::Error), V{"PlayerData: cannot write " + path + "; the previous file is kept"});
  EXPECT_FALSE(log->Contains("Saved PlayerData"));
}

// The reset changes the existing record instead of putting a new one in its place, so code holding
// a reference to it sees the emptied values. It neither marks the record dirty nor writes a file.
TEST_F(PlayerData, ResetDataEmptiesTheRecordInPlaceWithoutSaving) {
  PlayerDataSystem* system = MakeSystem();
  PlayerDataBase& record = *system->PlayerDataBase();
  record.level = 4;
  record.savedDogs = {{1, 1}};
  record.cookies = 8;
  record.metaUpdateTimestamp = 55;
  const Dogs* list = &record.savedDogs;
  record.ResetData();
  EXPECT_EQ(Of(record), kFresh);
  EXPECT_EQ(&record.savedDogs, list);
  EXPECT_FALSE(record.IsDirty());
  EXPECT_FALSE(engine::Files::Exists(path));
}
