#pragma once
// A thrown toy in the home yard: a physical object that lives `_liveTime` seconds (0 or less:
// until something destroys it) and that dogs chase (GotoToyStateDog, at most `_maxFollowers` at
// once). A dog running into it kicks it forwards and up; while a dog plays with it, the dog's
// animation bool named `_trigger` is raised.
#include <cstdint>
#include <string>

#include "engine/core/component.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/reflect/type_registry.hpp"

class Toy : public engine::Component {
 public:
  int MaxFollowers() const { return _maxFollowers; }
  const std::string& Trigger() const { return _trigger; }
  int Followers() const { return _followers; }
  void SetFollowers(int value) { _followers = value; }

  void OnCreate() override;
  void OnContactBegin(const engine::Contact& contact) override;
  void Die();

  static void Describe(engine::TypeBuilder<Toy>& t);

 private:
  float _force = 0;
  float _liveTime = 10;
  int32_t _maxFollowers = 4;
  std::string _trigger;
  engine::Ref<engine::Rigidbody> _rigidbody;
  int32_t _followers = 0;
};
