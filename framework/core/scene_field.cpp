/*
 * Registers the two strings of a scene reference as authored fields, from inside the class because
 * they are private.
 */
#include "framework/core/scene_field.hpp"

#include "engine/reflect/type_builder.hpp"

namespace Tessel {

void SceneField::Describe(engine::TypeBuilder<SceneField>& t) {
  t.Field("m_SceneName", &SceneField::m_SceneName);
  t.Field("m_ScenePath", &SceneField::m_ScenePath);
}

}  // namespace Tessel

PAWTRAIL_REFLECT(Tessel::SceneField, "Tessel.SceneField") { Tessel::SceneField::Describe(t); }
