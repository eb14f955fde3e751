/*
 * At creation the leash finds its dog's link, notes its own scale and moves under the level root.
 * Each late frame it reads both ends from that link, then places, turns and stretches itself
 * between them.
 */
#include "game/dogs/simple_leash.hpp"

#include "engine/reflect/type_builder.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "framework/core/service_locator.hpp"
#include "game/dogs/steering_follow_point.hpp"
#include "game/rules/game_system.hpp"

void SimpleLeash::OnCreate() {
  // Must come before SetParent: the link is searched for among the parents, and under the level
  // root the dog is no longer one of them.
  _followPoint = GetComponentInParent<SteeringFollowPoint>();
  _initScale = transform().LocalScale();
  if (auto* game = Tessel::ServiceLocator::GetSystem<GameSystem>())
    if (engine::Transform* root = game->GetLevelRoot()) transform().SetParent(root);
}

void SimpleLeash::OnLateFrame() {
  // Only the look changes (the leash has no collider, and nothing reads where it lies): a run
  // that shows nothing leaves the hook out from now on.
  if (!engine::Engine::Instance()->Presents()) return Component::OnLateFrame();
  SteeringFollowPoint* link = _followPoint.Get();
  engine::SceneObject* parent = link ? link->parentObject.Get() : nullptr;
  // With nobody in front, the leash keeps its last pose.
  if (!parent) return;
  const engine::Vec3 a = parent->transform().Position();
  const engine::Vec3 b = link->transform().Position();
  const engine::Vec3 v = a - b;
  const engine::Vec3 middle = b + v / 2;
  transform().SetPosition({middle.x, _height, middle.z});
  // The aim point is the parent's position raised by the same height, so with the parent at y = 0
  // the leash lies level.
  const engine::Vec3 aim = a + engine::Vec3{0, _height, 0} - transform().Position();
  if (aim.Length() > 1e-6f) transform().SetRotation(engine::Quat::LookRotation(aim.Normalized()));
  // Members 3 apart give a z scale of 3, while width and thickness stay as authored.
  transform().SetLocalScale({_initScale.x, _initScale.y, v.Length()});
}

void SimpleLeash::Describe(engine::TypeBuilder<SimpleLeash>& t) {
  t.Base<engine::Component>();
  t.Field("_height", &SimpleLeash::_height);
}

PAWTRAIL_REFLECT(SimpleLeash, "SimpleLeash") { SimpleLeash::Describe(t); }
