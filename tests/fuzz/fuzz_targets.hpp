#pragma once
// Fuzz targets: one entry per reader of outside data, each taking the bytes of one file. The same
// entries run under libFuzzer (tools/fuzz.sh, a clang build) and, over the committed corpus in
// tests/fuzz/corpus/<target>/, as ordinary tests (fuzz_corpus_test.cpp).
//
// An entry never crashes on any input, and checks what a player relies on: a bad file gives one
// error line naming it and keeps the good data; a good file reads back as it was written. A broken
// promise goes to the failure handler, which aborts unless a test installs its own.
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace fuzzing {

using Entry = void (*)(const uint8_t* data, size_t size);

struct Target {
  const char* name;  // also the folder of its corpus
  Entry entry;
};
inline void PrintTo(const Target& t, std::ostream* os) { *os << t.name; }

void PlayerData(const uint8_t* data, size_t size);    // player_data.json through PlayerDataSystem::Load
void StateFile(const uint8_t* data, size_t size);     // SaveData.json: ReadSceneData, written back and read again
void LevelFile(const uint8_t* data, size_t size);     // a level file built by LevelLoaderSystem
void ContentFile(const uint8_t* data, size_t size);   // one content file as template, data asset and scene
void InputScript(const uint8_t* data, size_t size);   // an input script, parsed and replayed
void Preferences(const uint8_t* data, size_t size);   // preferences.json through the preferences store

const std::vector<Target>& Targets();

// Called when an entry finds a broken promise.
using FailureHandler = void (*)(const std::string& what);
void SetFailureHandler(FailureHandler handler);
void Fail(const std::string& what);
inline void Check(bool ok, const std::string& what) {
  if (!ok) Fail(what);
}

}  // namespace fuzzing
