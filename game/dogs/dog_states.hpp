#pragma once
// Every state of the dog's machine.
#include "game/dogs/death_state_dog.hpp"
#include "game/dogs/escape_state_dog.hpp"
#include "game/dogs/follow_state_dog.hpp"
#include "game/dogs/go_to_home_state.hpp"
#include "game/dogs/idle_state_dog.hpp"
#include "game/dogs/goto_toy_state_dog.hpp"
#include "game/dogs/wander_state_dog.hpp"
