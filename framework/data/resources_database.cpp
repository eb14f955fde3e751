/*
 * Looks up entries of the resource list by path, identifier or name, and turns project paths into
 * resource paths. The three lookups share one linear search, and the path lookup by identifier
 * builds on the identifier lookup. The registration at the end gives the list its form in the
 * asset file.
 */
#include "framework/data/resources_database.hpp"

#include "engine/reflect/type_builder.hpp"

#include <algorithm>

namespace Tessel {
namespace {
template <class Pred>
const AssetItem* FirstWhere(const std::vector<AssetItem>& assets, Pred pred) {
  auto it = std::find_if(assets.begin(), assets.end(), pred);
  // The result points into the vector itself, so it is valid just until `assets` is next changed
  // or replaced.
  return it == assets.end() ? nullptr : &*it;
}
}  // namespace

const AssetItem* ResourcesDataBase::GetAssetItemByResourcePath(const std::string& filePath) const {
  return FirstWhere(assets, [&](const AssetItem& a) { return a.filePath == filePath; });
}

const AssetItem* ResourcesDataBase::GetAssetItemByGuid(const std::string& guid) const {
  return FirstWhere(assets, [&](const AssetItem& a) { return a.guid == guid; });
}

const AssetItem* ResourcesDataBase::GetAssetItemByName(const std::string& name) const {
  return FirstWhere(assets, [&](const AssetItem& a) { return a.name == name; });
}

std::optional<std::string> ResourcesDataBase::GetResourcePathByGuid(const std::string& guid) const {
  const AssetItem* item = GetAssetItemByGuid(guid);
  // An unknown identifier gives no value, which a caller can tell apart from an entry whose path
  // is empty.
  if (!item) return std::nullopt;
  return item->filePath;
}

std::string ResourcesDataBase::GetResourcePathWithoutExtension(const std::string& path) {
  static const std::string kMarker = "/Resources/";
  const size_t marker = path.rfind(kMarker);
  std::string rest = marker == std::string::npos ? path : path.substr(marker + kMarker.size());
  const size_t dot = rest.rfind('.');
  const size_t slash = rest.rfind('/');
  // A dot counts as the start of an extension only after the last slash. In "Levels/Level 1.json"
  // the dot at 14 lies behind the slash at 6 and the tail is cut; "Pack.v2/Boss" keeps its full
  // text, as its dot belongs to a folder.
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) rest.erase(dot);
  return rest;
}

}  // namespace Tessel

PAWTRAIL_REFLECT(Tessel::AssetItem, "Tessel.AssetItem") {
  t.Field("name", &Tessel::AssetItem::name);
  t.Field("filePath", &Tessel::AssetItem::filePath);
  t.Field("fullPath", &Tessel::AssetItem::fullPath);
  t.Field("guid", &Tessel::AssetItem::guid);
}
PAWTRAIL_REFLECT(Tessel::ResourcesDataBase, "Tessel.ResourcesDataBase") {
  t.Base<engine::Asset>();
  t.Field("id", &Tessel::ResourcesDataBase::id);
  t.Field("excludePaths", &Tessel::ResourcesDataBase::excludePaths);
  t.Field("assets", &Tessel::ResourcesDataBase::assets);
}
