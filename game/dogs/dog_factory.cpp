/*
 * Clones a breed's template into the scene, and registers the factory and its records for authored
 * data. Create reports each failure of its own in the log and returns null, so callers must check
 * the result.
 */
#include "game/dogs/dog_factory.hpp"

#include "engine/reflect/type_builder.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/reflect/type_registry.hpp"
#include "game/dogs/dog.hpp"
#include "game/dogs/model_skin.hpp"

// The first record of the breed decides: if its template is missing the search ends there, even
// when a later record has the same breed.
Dog* DogFactory::Create(DogBreed breed, int skin) {
  for (const DogBreedData& record : _dogBreeds) {
    if (record.breed != breed) continue;
    Dog* prefab = record.prefab.Get();
    if (!prefab) {
      engine::Log::Error("DogFactory: the record of the breed has no dog template");
      return nullptr;
    }
    const engine::SceneObject& original = prefab->sceneObject();
    // The skin index must be set before the model is made, which happens in the copy's creation
    // hooks; so the copy is built without hooks, set, and then placed.
    std::unique_ptr<engine::SceneObject> copy;
    // Cloning can throw a ContentError; it is turned into a log line and null here, so it does not
    // reach the caller.
    try {
      copy = engine::ContentLibrary::CloneTree(original);
    } catch (const engine::ContentError& e) {
      engine::Log::Error(std::string("DogFactory: ") + e.what());
      return nullptr;
    }
    copy->SetName(original.Name() + "(Clone)");
    if (skin != -1)
      if (auto* modelSkin = copy->GetComponent<ModelSkin>()) modelSkin->SetSkinIndex(skin);
    // Ownership passes to the engine here and `copy` is empty afterwards, so the dog is looked up
    // through `placed`.
    engine::SceneObject* placed = engine::Engine::Instance()->Adopt(std::move(copy));
    return placed ? placed->GetComponent<Dog>() : nullptr;
  }
  engine::Log::Error("Dog breed does not exist");
  return nullptr;
}

PAWTRAIL_REFLECT(DogBreedData, "DogBreedData") {
  engine::RegisterEnum<DogBreed>({{"Corgi", 0}});
  t.Field("breed", &DogBreedData::breed);
  t.Field("prefab", &DogBreedData::prefab);
}

PAWTRAIL_REFLECT(DogFactory, "DogFactory") {
  t.Base<engine::Asset>();
  t.Field("_dogBreeds", &DogFactory::_dogBreeds);
}
