// Content files: the same bytes read as a template, a data asset and a scene by a fresh library.
// A failure is one error line that begins with the file's name; nothing is loaded then. Text the
// quick JSON reader takes gives the JSON library's value.
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/content.hpp"
#include "engine/platform/files.hpp"
#include "engine/reflect/json_reader.hpp"
#include "engine/reflect/json_text.hpp"
#include "tests/fuzz/fuzz_environment.hpp"
#include "tests/fuzz/fuzz_targets.hpp"

namespace fuzzing {
namespace {

namespace fs = std::filesystem;

// A content folder of its own: the environment's settings and templates, plus the input.
const std::string& Root() {
  static const std::string root = [] {
    const fs::path dir = fs::path(Env().dataDir) / "content";
    fs::create_directories(dir);
    fs::copy(Env().contentDir, dir, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    return dir.string();
  }();
  return root;
}

template <class Load>
void ExpectOneLineOrSuccess(const std::string& file, Load load) {
  Environment& env = Env();
  env.log->Clear();
  const bool loaded = load();
  if (loaded) return;
  Check(env.Errors() == 1, file + " gave " + std::to_string(env.Errors()) + " error lines: " + env.FirstError());
  Check(env.FirstError().rfind(file, 0) == 0, "the error does not begin with " + file + ": " + env.FirstError());
}

// The dump tells 1 from 1.0 and shows member order and every digit of a double.
void ExpectTheLibrarysValue(const std::string& text) {
  engine::Json quick;
  if (!engine::ReadWellFormedJson(text, quick)) return;
  engine::Json library;
  try {
    library = engine::Json::parse(text);
  } catch (const std::exception& e) {
    Fail(std::string("the quick reader took text the library refuses: ") + e.what());
    return;
  }
  Check(engine::DumpJsonLenient(quick) == engine::DumpJsonLenient(library), "the quick reader read another value");
}

}  // namespace

void ContentFile(const uint8_t* data, size_t size) {
  const std::string text = Text(data, size);
  ExpectTheLibrarysValue(text);
  for (const char* file : {"Resources/Fuzz/A.json", "Fuzz/A.json", "scenes/Fuzz.json"}) {
    const fs::path p = fs::path(Root()) / file;
    engine::Files::CreateDirectories(p.parent_path().string());
    engine::Files::WriteAllAtomic(p.string(), text);
  }
  engine::ContentLibrary library(Root());
  ExpectOneLineOrSuccess("Resources/Fuzz/A.json", [&] { return library.LoadTemplate("Fuzz/A") != nullptr; });
  ExpectOneLineOrSuccess("Fuzz/A.json", [&] { return library.LoadAsset("Fuzz/A") != nullptr; });
  ExpectOneLineOrSuccess("scenes/Fuzz.json", [&] {
    engine::Scene scene("Fuzz");
    return library.ReadScene("Fuzz", scene);
  });
}

}  // namespace fuzzing
