// SaveData.json: a file either fails with a content error naming it, or reads into records that
// write and read back to the same text; nothing that was read can be unwritable.
#include "framework/data/scene_data.hpp"
#include "tests/fuzz/fuzz_environment.hpp"
#include "tests/fuzz/fuzz_targets.hpp"

namespace fuzzing {

void StateFile(const uint8_t* data, size_t size) {
  Env();  // the registry is complete either way; the engine keeps object ids valid
  const std::string label = "SaveData.json";
  Tessel::SceneData first;
  try {
    first = Tessel::ReadSceneData(Text(data, size), label);
  } catch (const engine::ContentError& e) {
    Check(e.File() == label, std::string("the error does not name the file: ") + e.what());
    return;
  }
  std::string written, again;
  try {
    written = Tessel::WriteSceneData(first, label);
    again = Tessel::WriteSceneData(Tessel::ReadSceneData(written, label), label);
  } catch (const engine::ContentError& e) {
    Fail(std::string("state read from a file does not write and read back: ") + e.what());
    return;
  }
  Check(again == written, "state written twice differs:\n" + written + "\n" + again);
}

}  // namespace fuzzing
