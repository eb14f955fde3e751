/*
 * Each late frame the line's first two points are set to the positions of the player and the dog.
 */
#include "game/dogs/leash.hpp"

#include "engine/reflect/type_builder.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/render/line_renderer.hpp"
#include "game/dogs/dog.hpp"
#include "game/player/player_controller.hpp"

void Leash::OnCreate() { _lineRenderer = GetComponent<engine::LineRenderer>(); }

void Leash::OnLateFrame() {
  engine::LineRenderer* line = _lineRenderer.Get();
  if (!line || !_player || !_dog) return;
  // Points 0 and 1 must exist before they are set; a line authored with more keeps its count.
  if (line->PositionCount() < 2) line->SetPositionCount(2);
  line->SetPosition(0, _player->transform().Position());
  line->SetPosition(1, _dog->transform().Position());
}

void Leash::Describe(engine::TypeBuilder<Leash>& t) {
  t.Base<engine::Component>();
  t.Field("_player", &Leash::_player);
  t.Field("_dog", &Leash::_dog);
}

PAWTRAIL_REFLECT(Leash, "Leash") { Leash::Describe(t); }
