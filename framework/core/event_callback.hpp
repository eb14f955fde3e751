#pragma once
// A messenger callback: one method of one target object. Two callbacks are equal when both the
// target and the method are the same, so a listener can remove exactly what it added.
//
//   auto onWin = Tessel::BindCallback<&Walker::OnLevelSucces>(this);  // EventCallback<LevelSuccessEvent>
//   messenger->AddListener(onWin);
//   ...
//   messenger->RemoveListener(onWin);          // or messenger->RemoveListeners(this)
//
// The method takes the event as `const T&`. Its name and declaring class come from the method
// itself, for the messenger's log lines.
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>

#include "engine/core/object.hpp"
#include "framework/core/game_event.hpp"
#include "framework/core/type_names.hpp"

namespace Tessel {

namespace detail {

template <class M>
struct EventMethod;
template <class C, class E>
struct EventMethod<void (C::*)(const E&)> {
  using Class = C;
  using Event = E;
};

// The method's name as the compiler spells the template argument: "... Method = &ns::Dog::OnWin]".
template <auto Method>
std::string_view MethodNameOf() {
  std::string_view text = __PRETTY_FUNCTION__;
  const std::string_view key = "Method = ";
  size_t start = text.find(key);
  if (start == std::string_view::npos) return "?";
  start += key.size();
  size_t end = text.find_first_of(";]", start);
  std::string_view path = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
  size_t colon = path.rfind("::");
  return colon == std::string_view::npos ? path : path.substr(colon + 2);
}

// The address of the whole object, whatever base class the pointer is typed as.
template <class O>
const void* IdentityOf(const O* target) {
  if constexpr (std::is_polymorphic_v<O>)
    return target ? dynamic_cast<const void*>(target) : nullptr;
  else
    return target;
}

struct CallbackMethod {
  std::string_view name;
  std::type_index declaringClass;
  std::string (*targetText)(const void* self);
};

}  // namespace detail

// A callback with its event class erased, as the messenger's listener table stores it.
class UntypedCallback {
 public:
  void Invoke(const IGameEvent& gameEvent) const { _invoke(_self, gameEvent); }
  // The owner's handle takes part: a new object at a dead one's address is another target.
  bool operator==(const UntypedCallback& other) const {
    return _self == other._self && _owner == other._owner && _invoke == other._invoke;
  }
  // The target's identity: the address of the whole object.
  const void* Target() const { return _identity; }
  // False once a target that is an engine object has been destroyed.
  bool TargetAlive() const { return _owner.index == 0 || engine::Object::Resolve(_owner) != nullptr; }
  std::string TargetText() const { return _method->targetText(_self); }
  std::string_view MethodName() const { return _method->name; }
  std::string DeclaringClassName() const { return FullTypeName(_method->declaringClass); }

 protected:
  UntypedCallback() = default;
  void* _self = nullptr;
  const void* _identity = nullptr;
  engine::ObjectHandle _owner;
  void (*_invoke)(void* self, const IGameEvent& gameEvent) = nullptr;
  const detail::CallbackMethod* _method = nullptr;
};

template <class T>
class EventCallback : public UntypedCallback {
  static_assert(std::is_base_of_v<IGameEvent, T>, "events derive from Tessel::IGameEvent");

 public:
  template <auto Method, class Target>
  static EventCallback Bind(Target* target) {
    using C = typename detail::EventMethod<decltype(Method)>::Class;
    static_assert(std::is_same_v<typename detail::EventMethod<decltype(Method)>::Event, T>,
                  "the method takes another event class");
    C* self = target;
    EventCallback cb;
    cb._self = self;
    cb._identity = detail::IdentityOf(target);
    if constexpr (std::is_base_of_v<engine::Object, C>) cb._owner = static_cast<const engine::Object*>(self)->Handle();
    cb._invoke = &Call<Method>;
    cb._method = &MethodOf<Method>();
    return cb;
  }

  void operator()(const T& gameEvent) const { Invoke(gameEvent); }

 private:
  // Both depend on the method alone, so binding through a base or a derived pointer gives equal
  // callbacks.
  template <auto Method>
  static void Call(void* self, const IGameEvent& gameEvent) {
    using C = typename detail::EventMethod<decltype(Method)>::Class;
    (static_cast<C*>(self)->*Method)(static_cast<const T&>(gameEvent));
  }
  template <auto Method>
  static const detail::CallbackMethod& MethodOf() {
    using C = typename detail::EventMethod<decltype(Method)>::Class;
    static const detail::CallbackMethod method{detail::MethodNameOf<Method>(), typeid(C), &TextOf<C>};
    return method;
  }
  template <class C>
  static std::string TextOf(const void* self) {
    const C* target = static_cast<const C*>(self);
    if constexpr (std::is_base_of_v<engine::Object, C>)
      return target->ToString();
    else if constexpr (std::is_polymorphic_v<C>)
      return FullTypeName(typeid(*target));
    else
      return FullTypeName(typeid(C));
  }
};

// The callback of `Method` on `target`, its event class taken from the method.
template <auto Method, class Target>
auto BindCallback(Target* target) {
  using E = typename detail::EventMethod<decltype(Method)>::Event;
  return EventCallback<E>::template Bind<Method>(target);
}

}  // namespace Tessel
