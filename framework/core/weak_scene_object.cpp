/*
 * Registers the three private fields of the weak reference; Describe is a member of the class, so
 * it can name them.
 */
#include "framework/core/weak_scene_object.hpp"

#include "engine/reflect/type_builder.hpp"

namespace Tessel {

void WeakSceneObject::Describe(engine::TypeBuilder<WeakSceneObject>& t) {
  t.Field("_gameObject", &WeakSceneObject::_gameObject);
  t.Field("_fileName", &WeakSceneObject::_fileName);
  t.Field("_path", &WeakSceneObject::_path);
}

}  // namespace Tessel

PAWTRAIL_REFLECT(Tessel::WeakSceneObject, "Tessel.WeakSceneObject") { Tessel::WeakSceneObject::Describe(t); }
