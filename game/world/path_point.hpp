#pragma once
// A point of an authored route (PathFolllow) with a wait; data only, nothing reads it yet.
#include "engine/core/component.hpp"
#include "engine/reflect/type_registry.hpp"

class PathPoint : public engine::Component {
 public:
  float Delay() const { return _delay; }

  static void Describe(engine::TypeBuilder<PathPoint>& t);

 private:
  float _delay = 0;
};
