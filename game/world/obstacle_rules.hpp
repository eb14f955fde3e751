#pragma once
// What the obstacles share: the layers their stops ignore, where the other side of a contact
// stands, and how long they wait after a contact.
#include "engine/core/math.hpp"

namespace engine {
class SceneObject;
struct Contact;
}  // namespace engine

namespace ObstacleRules {

// Pick-up volumes ("Pickup") and helpers on "Ignore Raycast" neither stop nor resume obstacles.
bool IgnoresContactWith(const engine::SceneObject& other);
// The other body's position (its rigid body's, else its collider object's).
engine::Vec3 OtherPosition(const engine::Contact& contact);
// GameSettings.obstaclePauseOnTouch (its default without settings).
float PauseOnTouch();

}  // namespace ObstacleRules
