#pragma once
// The marker base of every event the MessengerSystem carries. An event's class is its topic;
// events are plain classes with a default constructor and optional public payload fields.
#include <string>
#include <typeinfo>

#include "framework/core/type_names.hpp"

namespace Tessel {

class IGameEvent {
 public:
  virtual ~IGameEvent() = default;
  // The event as text in log lines: its class name.
  virtual std::string ToString() const { return FullTypeName(typeid(*this)); }
};

}  // namespace Tessel
