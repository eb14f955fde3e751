/*
 * Answers three small questions for obstacle code from the arguments and the current game
 * settings; it keeps no state, so the calls need no order.
 */
#include "game/world/obstacle_rules.hpp"

#include "engine/core/layers.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/physics/contact.hpp"
#include "engine/physics/rigidbody.hpp"
#include "game/rules/game_data.hpp"

namespace ObstacleRules {

bool IgnoresContactWith(const engine::SceneObject& other) {
  const std::string& layer = engine::Layers::ToName(other.Layer());
  return layer == "Pickup" || layer == "Ignore Raycast";
}

engine::Vec3 OtherPosition(const engine::Contact& contact) {
  // A collider can sit away from the body that carries it, so the body's transform comes first.
  // With neither body nor object the result is the zero vector, which reads like a real position
  // at the origin.
  if (contact.otherRigidbody) return contact.otherRigidbody->transform().Position();
  return contact.otherObject ? contact.otherObject->transform().Position() : engine::Vec3{};
}

float PauseOnTouch() {
  const GameSettings* settings = GameData::Settings();
  return settings ? settings->obstaclePauseOnTouch : GameSettings{}.obstaclePauseOnTouch;
}

}  // namespace ObstacleRules
