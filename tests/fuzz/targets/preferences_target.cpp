// preferences.json: at most one error line, naming the file; a bad file is kept aside as it was,
// and what the store kept is on disk at once, so the next start reads it without complaint.
#include <filesystem>

#include "engine/platform/data_folder.hpp"
#include "engine/platform/files.hpp"
#include "engine/platform/preferences.hpp"
#include "tests/fuzz/fuzz_environment.hpp"
#include "tests/fuzz/fuzz_targets.hpp"

namespace fuzzing {

void Preferences(const uint8_t* data, size_t size) {
  Environment& env = Env();
  const std::string path = engine::DataFolder::PathOf(engine::Preferences::kFileName);
  const std::string text = Text(data, size);
  std::error_code ec;
  std::filesystem::remove(path + ".bad", ec);
  engine::Files::WriteAllAtomic(path, text);
  engine::Preferences::Reload();
  env.log->Clear();
  const int level = engine::Preferences::GetInt("CurrentLevel", -1);
  if (env.Errors() > 0) {
    Check(env.Errors() == 1, "a bad preferences file gave more than one error line");
    Check(env.FirstError().rfind("Preferences: " + path + " ", 0) == 0, "the error does not name the file: " + env.FirstError());
    Check(engine::Files::ReadAll(path + ".bad") == text, "the bad file is not kept as it was");
  }
  engine::Preferences::Reload();
  env.log->Clear();
  Check(engine::Preferences::GetInt("CurrentLevel", -1) == level, "the kept level did not reach the disk");
  Check(env.Errors() == 0, "what the store kept does not read back cleanly: " + env.FirstError());
}

}  // namespace fuzzing
