/*
 * Rotates vectors, fades materials, averages positions and, for the most part, copies registered
 * objects field by field. The copy code works on type records from the engine's registry instead
 * of C++ types, so the header's templates reduce to a few plain functions here. A copy looks up
 * the class, converts the pointers to what each class's accessors expect, then runs those
 * accessors. Problems met on the way are logged and show to the caller as null, false or an early
 * return.
 */
#include "framework/core/utils.hpp"

#include <cmath>
#include <exception>

#include "engine/core/transform.hpp"
#include "engine/render/material.hpp"
#include "framework/core/type_names.hpp"

namespace Tessel {
namespace {

constexpr float kDegreesToRadians = 3.14159265358979323846f / 180.0f;

// A class's chain from the root down, each with the pointer its own field accessors expect.
struct ClassLevel {
  const engine::TypeInfo* type;
  const void* source;
  void* dest;
};

// Climbs from the class to its root, converting both pointers at each step, then returns the list
// reversed so that base fields are copied first. A chain C, B, A is pushed in that order and comes
// back as A, B, C.
std::vector<ClassLevel> LevelsOf(const engine::TypeInfo* type, const engine::Object& source, engine::Object& dest) {
  std::vector<ClassLevel> levels;
  const void* s = type->FromObject(&source);
  void* d = type->FromObject(&dest);
  for (const engine::TypeInfo* t = type; t; t = t->Base()) {
    levels.push_back({t, s, d});
    s = t->ToBase(const_cast<void*>(s));
    d = t->ToBase(d);
  }
  return {levels.rbegin(), levels.rend()};
}

}  // namespace

engine::Vec2 Utils::Rotate(engine::Vec2 v, float degrees) {
  const float radians = degrees * kDegreesToRadians;
  const float c = std::cos(radians), s = std::sin(radians);
  // For (0, 1) turned by 90 degrees, c is about 0 and s is 1, which gives about (-1, 0).
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

bool Utils::RandomBool() { return engine::Random::Range(0, 2) == 1; }

// The generator keeps its state between calls, so a second shuffle continues the sequence. A run
// repeats only if it makes the same draws in the same order.
engine::RandomGenerator& Utils::Rng() {
  // A fixed seed, as the shared generator's is: a run and its replay shuffle alike.
  static engine::RandomGenerator rng(0x5140FF1E);
  return rng;
}

engine::Component* Utils::CopyComponentOfClass(const engine::Component& component, engine::SceneObject& destination) {
  const engine::TypeInfo* type = component.Type();
  if (!type) {
    engine::Log::Error("CopyComponent: the class " + FullTypeName(typeid(component)) + " is not registered");
    return nullptr;
  }
  engine::Component* target = nullptr;
  // The first component of the source's class or a derived one is taken; components without a
  // registered type are passed over.
  for (engine::Component* c : destination.GetComponents<engine::Component>())
    if (const engine::TypeInfo* t = c->Type(); t && t->IsA(type)) {
      target = c;
      break;
    }
  if (!target) {
    std::unique_ptr<engine::Object> made = type->CreateObject();
    // The static_cast below relies on this test, which also catches a null result.
    if (!dynamic_cast<engine::Component*>(made.get())) {
      engine::Log::Error("CopyComponent: the class " + type->Name() + " cannot be created");
      return nullptr;
    }
    target = destination.AddComponent(std::unique_ptr<engine::Component>(static_cast<engine::Component*>(made.release())));
  }
  // The copy's own accessors are those of the source's class; a derived target has them too.
  const engine::CopyContext plain;
  for (const ClassLevel& level : LevelsOf(type, component, *target))
    for (const engine::FieldInfo& field : level.type->OwnFields()) {
      // The try sits inside the loop so that a failing field costs only itself.
      try {
        field.copy(level.source, level.dest, plain);
      } catch (const std::exception&) {
        engine::Log::Error("Property " + field.name + " could not be copied");
      }
    }
  target->SetEnabled(component.Enabled());
  return target;
}

// Guards InstantiateAndCopyObjectValues. Null is tested first because the second test reads
// through the pointer, and the name then comes from `cls`, as there is no type record to ask.
bool Utils::CanCreate(const engine::TypeInfo* type, const std::type_info& cls) {
  if (!type) {
    engine::Log::Error("InstantiateAndCopyObjectValues: the class " + FullTypeName(cls) + " is not registered");
    return false;
  }
  if (type->IsAbstract()) {
    engine::Log::Error("InstantiateAndCopyObjectValues: the class " + type->Name() + " cannot be created");
    return false;
  }
  return true;
}

// Moves the pointer one base at a time until the class matches. For a B derived from A with A
// wanted, the first pass converts and the second returns. Null means `wanted` is not in the chain;
// the caller still holds the original pointer and destroys the record with it.
void* Utils::UpcastRecord(const engine::TypeInfo* type, void* record, const std::type_info& wanted) {
  for (const engine::TypeInfo* t = type; t; t = t->Base()) {
    if (t->CppType() == std::type_index(wanted)) return record;
    record = t->ToBase(record);
  }
  return nullptr;
}

void Utils::CopyRegisteredValues(const std::type_info& sourceClass, const std::type_info& destClass,
                                 const void* source, void* dest) {
  const engine::TypeInfo* type = engine::TypeRegistry::Find(sourceClass);
  if (!type) {
    engine::Log::Error("CopyObjectValues: the class " + FullTypeName(sourceClass) + " is not registered");
    return;
  }
  // For polymorphic objects these are the run-time classes, so two references of the same base
  // type are still refused when the objects behind them differ.
  if (sourceClass != destClass) {
    engine::Log::Error("CopyObjectValues: cannot copy a " + type->Name() + " into a " + FullTypeName(destClass));
    return;
  }
  try {
    type->CopyFields(source, dest, engine::CopyContext{});
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("CopyObjectValues: ") + e.what());
  }
}

void Utils::SetAlpha(engine::Material& material, float value) {
  material.color.a = value;
  material.SetFloat("_Alpha", value);
}

// Entries must not be null, since each is dereferenced. The empty case returns early to keep the
// division from being by zero.
engine::Vec3 Utils::CalculateTransformsCentroid(const std::vector<engine::Transform*>& transforms) {
  if (transforms.empty()) {
    engine::Log::Error("CalculateTransformsCentroid: no transforms");
    return {};
  }
  engine::Vec3 sum;
  for (const engine::Transform* t : transforms) sum += t->Position();
  return sum / static_cast<float>(transforms.size());
}

}  // namespace Tessel
