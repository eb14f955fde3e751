#pragma once
// The game's notifications on the event bus (Tessel::MessengerSystem). Each class is its own topic;
// all are sent at once and every listener registers with normal priority.
//
//   messenger->AddListener(Tessel::BindCallback<&UI_Hud::OnCookiePick>(this));
//   messenger->Send(CookiePickEvent{});
#include "engine/core/object.hpp"
#include "framework/core/game_event.hpp"

class Dog;

// The level was won (GameLevel.OnLevelSucces): the walker stops reading input, the yard banks
// the walker's cookies.
class LevelSuccessEvent : public Tessel::IGameEvent {};
// The level was lost (GameLevel.OnLevelFail). Nobody listens.
class LevelFailEvent : public Tessel::IGameEvent {};
// The walker picked up a cookie.
class CookiePickEvent : public Tessel::IGameEvent {};
// A dog joined the chain (at its head or its tail).
class DogAddedEvent : public Tessel::IGameEvent {};
// The walker's chain let go of a dog (sent also for a dog that was not chained).
class DogRemovedEvent : public Tessel::IGameEvent {};
// A killing obstacle took a dog's last life: it runs away for good.
class DogDiedEvent : public Tessel::IGameEvent {};
// A killing obstacle hit a dog that has lives left: it is scared and runs back to its start.
class DogScaredEvent : public Tessel::IGameEvent {};
// A car of the traffic stopped short of a dog or the walker.
class CarBrakeEvent : public Tessel::IGameEvent {};
// The yard recomputed the cookies eaten and the dogs escaped.
class MetaChangeEvent : public Tessel::IGameEvent {};
// A toy was thrown in the yard.
class ThrowToyEvent : public Tessel::IGameEvent {};
// A yard dog reached a toy and kicked it on.
class ToyCaughtEvent : public Tessel::IGameEvent {};
// The level's opening camera scroll ended.
class ScrollFinishEvent : public Tessel::IGameEvent {};

// A dog was handed to the go-home behaviour.
class DogSavedEvent : public Tessel::IGameEvent {
 public:
  explicit DogSavedEvent(Dog* savedDog);
  // Empty once the dog is destroyed.
  engine::Ref<Dog> dog;
};
