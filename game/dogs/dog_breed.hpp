#pragma once
// The dog breeds and the factory's record of which template makes each.
#include <cstdint>

#include "engine/core/object.hpp"

class Dog;

enum class DogBreed : int32_t { Corgi = 0 };

struct DogBreedData {
  DogBreed breed = DogBreed::Corgi;
  engine::Ref<Dog> prefab;  // the dog template to instantiate
};
