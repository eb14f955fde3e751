// pawtrail-resources: refreshes content/ResourcesDataBase.json from the files under
// content/Resources, keeping every identifier already given out.
//
//   pawtrail-resources [--check] [CONTENT_DIR]
//
// --check writes nothing and fails when the stored database is not current.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/content.hpp"
#include "engine/platform/files.hpp"
#include "framework/data/resources_database_builder.hpp"

namespace {
constexpr const char* kUsage = "usage: pawtrail-resources [--check] [CONTENT_DIR]";
}

// Exits 0 on success, 1 when the database is unreadable as such, stale under --check or cannot be
// written, and 2 on a bad argument.
int main(int argc, char** argv) {
  bool check = false;
  std::string contentDir;
  const std::vector<std::string> args(argv + 1, argv + argc);
  for (const std::string& arg : args) {
    if (arg == "--check") {
      check = true;
    } else if (arg == "--help") {
      std::printf("%s\n", kUsage);
      return 0;
    } else if (!arg.empty() && arg[0] != '-' && contentDir.empty()) {
      // Only the first plain argument is taken as the folder; a second one falls through to the
      // error below.
      contentDir = arg;
    } else {
      std::fprintf(stderr, "pawtrail-resources: unexpected argument %s\n%s\n", arg.c_str(), kUsage);
      return 2;
    }
  }
  if (contentDir.empty()) contentDir = engine::DefaultContentDir();
  const std::string file = engine::Files::Join(contentDir, std::string(Tessel::ResourcesDataBase::kAssetPath) + ".json");

  Tessel::ResourcesDataBase db;
  std::string before;
  // Without a readable file the database starts blank and `before` stays empty, which --check
  // reports below as missing.
  if (auto text = engine::Files::ReadAll(file)) {
    before = *text;
    try {
      Tessel::ResourcesDataBaseBuilder::FromAssetText(db, before, file);
    } catch (const engine::ContentError& e) {
      // Stopping here leaves the stored file untouched; carrying on would refresh from a database
      // that had not loaded its identifiers.
      std::fprintf(stderr, "pawtrail-resources: %s\n", e.what());
      return 1;
    }
  }
  // Runs under --check too, but there the result is only compared, never written.
  const Tessel::ResourcesRefreshSummary summary = Tessel::ResourcesDataBaseBuilder::Refresh(db, contentDir);
  const std::string after = Tessel::ResourcesDataBaseBuilder::ToAssetText(db);
  if (check) {
    // The whole text is compared, so a difference in layout alone also counts as not current, even
    // with 0 new and 0 gone.
    if (after == before) return 0;
    if (before.empty()) {
      std::fprintf(stderr, "pawtrail-resources: %s is missing; run pawtrail-resources\n", file.c_str());
      return 1;
    }
    std::fprintf(stderr, "pawtrail-resources: %s is not current (%d new, %d gone); run pawtrail-resources\n",
                 file.c_str(), summary.added, summary.removed);
    return 1;
  }
  // Identical text skips the write, so a repeated run leaves the file alone and still prints the
  // summary.
  if (after != before && !engine::Files::WriteAllAtomic(file, after)) {
    std::fprintf(stderr, "pawtrail-resources: cannot write %s\n", file.c_str());
    return 1;
  }
  std::printf("%s: %zu resources (%d kept, %d new, %d gone)\n", file.c_str(), db.assets.size(), summary.kept,
              summary.added, summary.removed);
  return 0;
}
