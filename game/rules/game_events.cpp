/*
 * Defines the constructor of the event that carries a dog.
 */
#include "game/rules/game_events.hpp"

#include "game/dogs/dog.hpp"

DogSavedEvent::DogSavedEvent(Dog* savedDog) : dog(savedDog) {}
