#include "tests/fuzz/fuzz_environment.hpp"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>

#include "engine/platform/data_folder.hpp"
#include "engine/platform/files.hpp"
#include "engine/platform/preferences.hpp"
#include "tests/fuzz/fuzz_targets.hpp"

namespace fuzzing {
namespace {

namespace fs = std::filesystem;

std::string MakeDir(const std::string& label) {
  std::random_device rd;
  // In memory where there is such a folder: every input is written with two flushes to disk,
  // which on a disk cost more than the reading being fuzzed.
  std::error_code ec;
  const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
  fs::path p = base / ("pawtrail-fuzz-" + label + "-" + std::to_string(rd()) + std::to_string(rd()));
  fs::create_directories(p);
  return p.string();
}

void Write(const std::string& root, const std::string& relative, const std::string& text) {
  const fs::path p = fs::path(root) / relative;
  fs::create_directories(p.parent_path());
  engine::Files::WriteAllAtomic(p.string(), text);
}

// Two templates a level file can name, and the database that gives them identifiers.
void WriteContent(const std::string& root) {
  const std::string real = PAWTRAIL_CONTENT_DIR;
  for (const char* file : {"ProjectSettings.json", "Palette.json"})
    if (auto text = engine::Files::ReadAll(real + "/" + file)) Write(root, file, *text);
  Write(root, "Resources/Props/Crate.json",
        R"({"name": "Crate", "components": [{"type": "Tessel.Entity", "fields": {"_Id": "template-id"}}]})");
  Write(root, "Resources/Props/Bare.json", R"({"name": "Bare", "children": [{"name": "Kid"}]})");
  Write(root, "ResourcesDataBase.json", R"({"type": "Tessel.ResourcesDataBase", "fields": {"id": "db", "assets": [
    {"name": "Crate", "filePath": "Props/Crate", "fullPath": "", "guid": "g-crate"},
    {"name": "Bare", "filePath": "Props/Bare", "fullPath": "", "guid": "g-bare"},
    {"name": "Up", "filePath": "../ProjectSettings", "fullPath": "", "guid": "g-up"}]}})");
}

FailureHandler g_handler = nullptr;

}  // namespace

void SetFailureHandler(FailureHandler handler) { g_handler = handler; }

void Fail(const std::string& what) {
  if (g_handler) {
    g_handler(what);
    return;
  }
  std::fprintf(stderr, "fuzz target: %s\n", what.c_str());
  std::abort();
}

std::string Environment::FirstError() const {
  for (const auto& e : log->Entries())
    if (e.level == engine::LogLevel::Error) return e.message;
  return "";
}

std::string Text(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

Environment& Env() {
  static Environment* env = [] {
    auto* e = new Environment;
    e->log = new engine::LogCapture();
    e->dataDir = MakeDir("data");
    e->contentDir = MakeDir("content");
    WriteContent(e->contentDir);
    engine::DataFolder::SetOverride(e->dataDir);
    engine::Preferences::Reload();
    engine::EngineOptions options;
    options.contentDir = e->contentDir;
    e->engine = new engine::Engine(options);
    // The folders go when the process ends; the engine is left to the end of the process.
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(Env().dataDir, ec);
      fs::remove_all(Env().contentDir, ec);
    });
    return e;
  }();
  return *env;
}

}  // namespace fuzzing
