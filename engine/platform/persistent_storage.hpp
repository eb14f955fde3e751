#pragma once
// Where the data folder outlives the process by itself (the desktop's disk) this does nothing.
// In the browser the data folder is an in-memory file system mirrored to the page's IndexedDB:
// every completed write asks for the mirror to be brought up to date (web/storage.js), so a
// closed tab keeps what was saved.
namespace engine {

class PersistentStorage {
 public:
  // A file in the data folder was replaced or removed.
  static void Committed();
};

}  // namespace engine
