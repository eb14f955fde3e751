#pragma once
// Makes dogs by breed (the yard rebuilds saved dogs with it). A data asset, authored in
// content/Data/DogFactory.json:
//
//   auto* factory = engine::Engine::Instance()->Content().LoadAsset<DogFactory>("Data/DogFactory");
//   Dog* dog = factory->Create(DogBreed::Corgi, savedSkin);   // -1 keeps the template's choice
#include <vector>

#include "engine/core/content.hpp"
#include "game/dogs/dog_breed.hpp"

class DogFactory : public engine::Asset {
 public:
  std::vector<DogBreedData> _dogBreeds;

  // The first record of the breed is instantiated (no parent, the template's placement). A skin
  // other than -1 is in place before the dog's model is made. Null, with the error line
  // "Dog breed does not exist", when no record has the breed.
  Dog* Create(DogBreed breed, int skin);
};
