#pragma once
// The player record: the dogs living in the home yard, the cookie stock and the time the yard
// last settled its cookie consumption. A data asset authored in content (content/Data/PlayerData),
// or made fresh at run time; PlayerDataSystem owns the one in use and stores it in
// "player_data.json". Readers and writers change the fields directly.
#include <cstdint>
#include <type_traits>
#include <vector>

#include "engine/core/content.hpp"

namespace Tessel {

class PlayerDataBase : public engine::Asset {
 public:
  // One dog of the yard. The breed is the game's breed enumeration, kept as its integer value.
  struct SavedDogs {
    int32_t breed = 0;
    int32_t skin = 0;

    SavedDogs() = default;
    SavedDogs(int32_t breed_, int32_t skin_) : breed(breed_), skin(skin_) {}
    template <class Breed, class = std::enable_if_t<std::is_enum_v<Breed>>>
    SavedDogs(Breed breed_, int32_t skin_) : breed(static_cast<int32_t>(breed_)), skin(skin_) {}
    bool operator==(const SavedDogs&) const = default;
  };

  // Shown and edited by the debug options; the game's progression lives in LinearProgressionSystem.
  int32_t level = 0;
  std::vector<SavedDogs> savedDogs;
  int32_t cookies = 0;
  // Seconds since 1970-01-01 UTC; -1: never.
  int64_t metaUpdateTimestamp = -1;

  // Back to a fresh player's values; does not save.
  void ResetData();
  bool IsDirty() const { return _dirty; }
  void Clean() { _dirty = false; }

 private:
  bool _dirty = false;
};

}  // namespace Tessel
