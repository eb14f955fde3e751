#pragma once
// Small shared helpers. The copy operations work on any class registered with the engine's type
// registry and copy its registered fields (base classes first), the same way Instantiate and the
// content files do:
//
//   Walker* copy = Utils::CopyComponent(*walker, *otherObject);   // adds a Walker when missing
//   Utils::CopyObjectValues(settings, backup);                    // same class on both sides
//   std::unique_ptr<Config> fresh = Utils::InstantiateAndCopyObjectValues(config);
//
// References are copied as they are: a copy points at the same objects as its source.
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/math.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/reflect/type_registry.hpp"
#include "framework/core/file_walk.hpp"

namespace engine {
class Material;
}

namespace Tessel {

class Utils {
 public:
  // `v` rotated counter-clockwise by `degrees`: (1, 0) by 90 gives (0, 1).
  static engine::Vec2 Rotate(engine::Vec2 v, float degrees);
  // From the engine's shared generator.
  static bool RandomBool();

  // Unbiased shuffle of any indexable list, drawn from a generator of this class with a fixed
  // seed of its own (so it does not disturb the shared generator's seeded sequence, and runs
  // repeat).
  template <class List>
  static void Shuffle(List& list) {
    int n = static_cast<int>(list.size());
    while (n > 1) {
      const int k = Rng().Range(0, n);
      --n;
      using std::swap;
      swap(list[static_cast<size_t>(k)], list[static_cast<size_t>(n)]);
    }
  }

  // Copies `component` onto `destination`: its component of the same class (or a derived one),
  // else a new one. Every registered field is copied, then the enabled flag; a field that cannot
  // be copied is reported ("Property <name> could not be copied") and the rest go on. The
  // object's name, tag and layer stay. Null (and an error line) for an unregistered class.
  template <class T>
  static T* CopyComponent(const T& component, engine::SceneObject& destination) {
    static_assert(std::is_base_of_v<engine::Component, T>);
    return dynamic_cast<T*>(CopyComponentOfClass(component, destination));
  }

  // A new object of `instance`'s class, made with its default constructor, with the values of
  // `instance`. Null (and an error line) for a class that is not registered or cannot be made.
  template <class T>
  static std::unique_ptr<T> InstantiateAndCopyObjectValues(const T& instance) {
    const engine::TypeInfo* type = engine::TypeRegistry::Find(typeid(instance));
    if (!CanCreate(type, typeid(instance))) return nullptr;
    std::unique_ptr<T> copy;
    if constexpr (std::is_base_of_v<engine::Object, T>) {
      std::unique_ptr<engine::Object> made = type->CreateObject();
      if (dynamic_cast<T*>(made.get())) copy.reset(dynamic_cast<T*>(made.release()));
    } else {
      void* made = type->CreateRecord();
      if (void* typed = UpcastRecord(type, made, typeid(T)))
        copy.reset(static_cast<T*>(typed));
      else
        type->DestroyRecord(made);
    }
    if (copy) CopyObjectValues(instance, *copy);
    return copy;
  }

  // Copies every registered field of `source`'s class into `dest`, which must be of that very class.
  template <class T>
  static void CopyObjectValues(const T& source, T& dest) {
    CopyRegisteredValues(typeid(source), typeid(dest), SelfOf(source), SelfOf(dest));
  }

  // Fades a surface: the alpha of its colour (red, green and blue stay) and its "_Alpha" float
  // both become `value`.
  static void SetAlpha(engine::Material& material, float value);

  // The mean of the world positions; the zero vector (and an error line) for an empty list.
  static engine::Vec3 CalculateTransformsCentroid(const std::vector<engine::Transform*>& transforms);

  // Every file below `path`, lazily and breadth first (see file_walk.hpp).
  static FileWalk GetFiles(const std::string& path) { return FileWalk(path); }

  template <class T>
  static T* AddComponentIfNotFound(engine::SceneObject& go) {
    if (T* found = go.GetComponent<T>()) return found;
    return go.AddComponent<T>();
  }

  // True for an object of a stored template rather than a scene instance.
  static bool IsAPrefab(const engine::SceneObject& go) { return go.IsTemplate(); }

  // `v` with one coordinate replaced.
  static engine::Vec3 SetX(engine::Vec3 v, float x) { return {x, v.y, v.z}; }
  static engine::Vec3 SetY(engine::Vec3 v, float y) { return {v.x, y, v.z}; }
  static engine::Vec3 SetZ(engine::Vec3 v, float z) { return {v.x, v.y, z}; }

 private:
  static engine::RandomGenerator& Rng();

  static engine::Component* CopyComponentOfClass(const engine::Component& component, engine::SceneObject& destination);
  static bool CanCreate(const engine::TypeInfo* type, const std::type_info& cls);
  // Converts a pointer to a record of class `type` into a pointer to its base part `wanted`.
  static void* UpcastRecord(const engine::TypeInfo* type, void* record, const std::type_info& wanted);
  static void CopyRegisteredValues(const std::type_info& sourceClass, const std::type_info& destClass,
                                   const void* source, void* dest);

  // What the registry's accessors expect: the Object* for objects, else the whole record.
  template <class T>
  static const void* SelfOf(const T& v) {
    if constexpr (std::is_base_of_v<engine::Object, T>)
      return static_cast<const engine::Object*>(&v);
    else if constexpr (std::is_polymorphic_v<T>)
      return dynamic_cast<const void*>(&v);
    else
      return &v;
  }
  template <class T>
  static void* SelfOf(T& v) {
    return const_cast<void*>(SelfOf(static_cast<const T&>(v)));
  }
};

}  // namespace Tessel
