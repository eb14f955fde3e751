#pragma once
// The list of the built-in resources (the files under content/Resources) with their names,
// resource paths and stable identifiers, so that code and data files can name a resource by name
// or identifier and load it by its resource path. A data asset (content/ResourcesDataBase.json),
// written by the pawtrail-resources tool (see resources_database_builder.hpp); the game only reads
// it. All lookups compare exactly and return the first entry in list order, or null.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/content.hpp"

namespace Tessel {

struct AssetItem {
  std::string name;      // file name without extension: "Level 1"
  std::string filePath;  // resource path, below Resources and without extension: "Levels/Level 1"
  std::string fullPath;  // path in the project: "content/Resources/Levels/Level 1.json"
  std::string guid;      // stable identifier
};

class ResourcesDataBase : public engine::Asset {
 public:
  static constexpr const char* kAssetPath = "ResourcesDataBase";

  std::string id;
  // Project paths (files or folders) left out when the list is filled.
  std::vector<std::string> excludePaths;
  std::vector<AssetItem> assets;

  const AssetItem* GetAssetItemByResourcePath(const std::string& filePath) const;
  const AssetItem* GetAssetItemByGuid(const std::string& guid) const;
  const AssetItem* GetAssetItemByName(const std::string& name) const;
  std::optional<std::string> GetResourcePathByGuid(const std::string& guid) const;

  // The part of a project path after its last "/Resources/", without the file extension:
  // "content/Resources/Levels/Level 1.json" gives "Levels/Level 1". A path without
  // "/Resources/" only loses its extension.
  static std::string GetResourcePathWithoutExtension(const std::string& path);
};

}  // namespace Tessel
