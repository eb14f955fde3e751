#pragma once
// Authoring-time refresh of the resources database from the files under content/Resources;
// the pawtrail-resources tool runs it and a test checks that the stored database is current.
//
// Identifiers come from the previous database: a file keeps the identifier of the entry with its
// project path, whatever its contents, so editing a file never changes it. A new file gets a new
// random identifier, an entry whose file is gone is dropped. (Moving or renaming a file therefore
// gives it a new identifier; ids stored inside the files themselves would survive a move, but
// would put a key into every template that the content reader does not know.)
#include <string>

#include "framework/data/resources_database.hpp"

namespace Tessel {

struct ResourcesRefreshSummary {
  int kept = 0, added = 0, removed = 0;
};

class ResourcesDataBaseBuilder {
 public:
  // Relists every JSON file under <contentDir>/Resources (sorted by path, `excludePaths` left
  // out) into `db.assets`, keeping identifiers as above; gives the database an id if it has none.
  // Project paths start with the content folder's name ("content/Resources/...").
  static ResourcesRefreshSummary Refresh(ResourcesDataBase& db, const std::string& contentDir);

  // The data asset file: {"type": "Tessel.ResourcesDataBase", "fields": {...}}, two-space indented.
  static std::string ToAssetText(const ResourcesDataBase& db);
  // Reads such a file's text into `db`; throws engine::ContentError naming `fileLabel`.
  static void FromAssetText(ResourcesDataBase& db, const std::string& text, const std::string& fileLabel);
};

}  // namespace Tessel
