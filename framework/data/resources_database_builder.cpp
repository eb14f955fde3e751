/*
 * Rebuilds the resource list from the JSON files on disk and converts the database to and from its
 * asset text. Refresh indexes the old entries by project path, walks the sorted files, and gives
 * each listed file either its old identifier or a new one before swapping in the finished list.
 * The text functions wrap the registered fields in an object that also names the type, and reading
 * checks that name first.
 */
#include "framework/data/resources_database_builder.hpp"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "framework/core/guid.hpp"

namespace Tessel {
namespace fs = std::filesystem;
namespace {

// Below `resourcesDir`, with forward slashes, sorted.
std::vector<std::string> ResourceFiles(const fs::path& resourcesDir) {
  std::vector<std::string> files;
  std::error_code ec;
  // A missing folder gives an empty list, not an error; Refresh then drops all entries.
  if (!fs::is_directory(resourcesDir, ec)) return files;
  for (fs::recursive_directory_iterator it(resourcesDir, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec) && it->path().extension() == ".json")
      files.push_back(it->path().lexically_relative(resourcesDir).generic_string());
  // Directory iteration has no specified order. Sorting keeps the stored list stable between runs,
  // and with it which entry a name lookup finds first.
  std::sort(files.begin(), files.end());
  return files;
}

bool Excluded(const std::string& fullPath, const std::vector<std::string>& excludePaths) {
  for (std::string e : excludePaths) {
    while (!e.empty() && e.back() == '/') e.pop_back();
    if (e.empty()) continue;
    // Matches the path itself or a whole folder above it. With the slash added,
    // "content/Resources/Lev" does not exclude "content/Resources/Levels/A.json", while
    // "content/Resources/Levels" does.
    if (fullPath == e || fullPath.rfind(e + "/", 0) == 0) return true;
  }
  return false;
}

}  // namespace

ResourcesRefreshSummary ResourcesDataBaseBuilder::Refresh(ResourcesDataBase& db, const std::string& contentDir) {
  const fs::path content = fs::path(contentDir).lexically_normal();
  std::string folder = content.filename().string();
  if (folder.empty()) folder = content.parent_path().filename().string();  // "content/"

  std::unordered_map<std::string, std::string> previous;  // full path to identifier
  // emplace ignores a path already present, so with duplicate entries the first one's identifier
  // counts.
  for (const AssetItem& item : db.assets) previous.emplace(item.fullPath, item.guid);

  ResourcesRefreshSummary summary;
  std::vector<AssetItem> assets;
  for (const std::string& relative : ResourceFiles(content / "Resources")) {
    AssetItem item;
    item.fullPath = folder + "/Resources/" + relative;
    if (Excluded(item.fullPath, db.excludePaths)) continue;
    item.name = fs::path(relative).stem().string();
    item.filePath = ResourcesDataBase::GetResourcePathWithoutExtension(item.fullPath);
    // An entry with an empty identifier is treated like a new file and gets one here.
    if (auto it = previous.find(item.fullPath); it != previous.end() && !it->second.empty()) {
      item.guid = it->second;
      // Taken out once used, so an old identifier is handed out a single time.
      previous.erase(it);
      ++summary.kept;
    } else {
      item.guid = NewGuid();
      ++summary.added;
    }
    assets.push_back(std::move(item));
  }
  // Counts old entries that were not carried over, including those now excluded. With 5 old
  // entries of which 3 were kept, removed is 2. An entry that lacked an identifier counts as both
  // removed and added. This must come before the next line replaces the old list.
  summary.removed = static_cast<int>(db.assets.size()) - summary.kept;
  db.assets = std::move(assets);
  if (db.id.empty()) db.id = NewGuid();
  return summary;
}

std::string ResourcesDataBaseBuilder::ToAssetText(const ResourcesDataBase& db) {
  const engine::TypeInfo* info = engine::TypeRegistry::Of<ResourcesDataBase>();
  engine::Json fields = engine::Json::object();
  engine::JsonWriteContext ctx;
  info->WriteJson(&db, fields, ctx);
  engine::Json file = engine::Json::object();
  file["type"] = info->Name();
  file["fields"] = std::move(fields);
  return file.dump(2) + "\n";
}

void ResourcesDataBaseBuilder::FromAssetText(ResourcesDataBase& db, const std::string& text,
                                             const std::string& fileLabel) {
  engine::JsonReadContext ctx;
  ctx.file = fileLabel;
  engine::Json file;
  try {
    file = engine::Json::parse(text);
  } catch (const engine::Json::parse_error& e) {
    ctx.Fail(std::string("malformed JSON: ") + e.what());
  }
  const engine::TypeInfo* info = engine::TypeRegistry::Of<ResourcesDataBase>();
  // The type is checked before a field is read, so a file of another type leaves `db` unchanged.
  // The object test comes first because a JSON array or number has no members to search.
  auto type = file.is_object() ? file.find("type") : file.end();
  if (!file.is_object() || type == file.end() || *type != info->Name())
    ctx.Fail("expected a data asset of type " + info->Name());
  // A file without "fields" is accepted and leaves `db` as it was.
  if (auto fields = file.find("fields"); fields != file.end()) {
    engine::JsonReadContext::Scope s(ctx, "fields");
    info->ReadJson(&db, *fields, ctx);
  }
}

}  // namespace Tessel
