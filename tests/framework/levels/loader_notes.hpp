/*
 * Adds one callback to each of four loader events on construction and removes them on destruction.
 * The ids tie the two together by array index, so the order in the constructor and destructor must
 * match. The loader may be destroyed first.
 */
#pragma once
// Tells a test each of a level loader's four notifications by name ("OnLevelLoading",
// "OnLevelUnloaded", "OnLevelInstantiated", "OnLevelLoaded") for as long as it lives.
#include <functional>
#include <string>

#include "engine/core/object.hpp"
#include "framework/levels/level_loader_system_base.hpp"

namespace level_testing {

class LoaderNotes {
 public:
  LoaderNotes(Tessel::LevelLoaderSystemBase& loader, std::function<void(const std::string&)> note) : _loader(&loader) {
    auto add = [&](Tessel::MulticastCallback<>& callback, const char* name) {
      // note and name are captured by copy, because the callback outlives the constructor's
      // parameters.
      return callback.Add([note, name] { note(name); });
    };
    _ids[0] = add(loader.OnLevelLoading, "OnLevelLoading");
    _ids[1] = add(loader.OnLevelUnloaded, "OnLevelUnloaded");
    _ids[2] = add(loader.OnLevelInstantiated, "OnLevelInstantiated");
    _ids[3] = add(loader.OnLevelLoaded, "OnLevelLoaded");
  }
  ~LoaderNotes() {
    Tessel::LevelLoaderSystemBase* loader = _loader.Get();
    // With the loader gone there is no event left to remove from.
    if (!loader) return;
    loader->OnLevelLoading.Remove(_ids[0]);
    loader->OnLevelUnloaded.Remove(_ids[1]);
    loader->OnLevelInstantiated.Remove(_ids[2]);
    loader->OnLevelLoaded.Remove(_ids[3]);
  }
  // A copy would remove the same subscriptions a second time.
  LoaderNotes(const LoaderNotes&) = delete;
  LoaderNotes& operator=(const LoaderNotes&) = delete;

 private:
  engine::Ref<Tessel::LevelLoaderSystemBase> _loader;
  Tessel::MulticastCallback<>::Subscription _ids[4] = {};
};

}  // namespace level_testing
