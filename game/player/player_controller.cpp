/*
 * Drives the walker and keeps the dog chain. In each unpaused frame the chosen input source's
 * direction goes to ManageDirection, which makes it camera-relative and calls Move or Idle. The
 * chain lives in two lists, `_followPoints` in following order and `_linkedDogs` in joining order;
 * the add and remove methods change both and then announce the change on the messenger. OnCreate
 * has to run first, since it caches the components and systems and enters the walker's own link.
 */
#include "game/player/player_controller.hpp"

#include <algorithm>

#include "engine/reflect/type_builder.hpp"
#include "engine/anim/animator.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/camera.hpp"
#include "framework/core/messenger_system.hpp"
#include "framework/core/service_locator.hpp"
#include "framework/levels/level_loader_system_base.hpp"
#include "game/dogs/dog.hpp"
#include "game/dogs/steering_follow_point.hpp"
#include "game/player/input_base.hpp"
#include "game/rules/game_data.hpp"
#include "game/rules/game_events.hpp"
#include "game/rules/game_system.hpp"
#include "game/screens/ui_message.hpp"

namespace {
// In world axes: it is added to the position unrotated, so the spawn lands at lower z whichever
// way the walker faces.
const engine::Vec3 kDebugSpawnOffset{0, 0, -3};
}  // namespace

PlayerController::PlayerController() = default;
PlayerController::~PlayerController() = default;

// Follows each link's `childObject` instead of reading entry 1, so links with no child, or with a
// child that is not a Dog, are passed over.
engine::Transform* PlayerController::GetFirstDogTransform() const {
  for (const auto& link : _followPoints) {
    engine::SceneObject* child = link ? link->childObject.Get() : nullptr;
    if (child && child->GetComponent<Dog>()) return &child->transform();
  }
  return nullptr;
}

int PlayerController::IndexOfLink(const SteeringFollowPoint* link) const {
  for (size_t i = 0; i < _followPoints.size(); ++i)
    if (_followPoints[i].Get() == link) return static_cast<int>(i);
  return -1;
}

void PlayerController::ShowLeashForMode(Dog& dog) const {
  const GameSettings* settings = GameData::Settings();
  // Without settings the leash is hidden.
  dog.ShowLeash(settings && settings->gameMode == GameSettings::GameMode::Leash);
}

void PlayerController::AddDogAtHead(Dog* dog) {
  SteeringFollowPoint* link = dog ? dog->FollowPoint() : nullptr;
  if (!link || _followPoints.empty()) return;
  // With [walker, A] and a new dog B, A gives up its first mark and is linked behind B, then B is
  // linked to the walker, giving [walker, B, A].
  if (_followPoints.size() > 1)
    if (SteeringFollowPoint* first = _followPoints[1].Get()) {
      if (Dog* firstDog = first->GetComponent<Dog>()) firstDog->SetIsFirst(false);
      first->LinkTo(link);
    }
  dog->SetIsFirst(true);
  SteeringFollowPoint* own = _followPoints[0].Get();
  link->LinkTo(own);
  own->ClearBreadcrumbs();
  dog->LinkMarkEnable(false);
  ShowLeashForMode(*dog);
  // Index 0 stays the walker's; `begin() + 1` is valid because an empty list has already returned
  // above.
  _followPoints.insert(_followPoints.begin() + 1, link);
  _linkedDogs.emplace_back(dog);
  if (UI_Message* message = _message.Get()) message->Show("+1 dog", -1);
  if (auto* messenger = _messengerSystem.Get()) messenger->Send(DogAddedEvent{});
}

void PlayerController::AddDogAtTail(Dog* dog) {
  SteeringFollowPoint* link = dog ? dog->FollowPoint() : nullptr;
  if (!link) return;
  // The tail is found as the first link with no child, not taken from the end of the list. If
  // every link has one, the chain stays as it was and no event is sent.
  SteeringFollowPoint* end = nullptr;
  for (const auto& candidate : _followPoints)
    if (candidate && !candidate->childObject) {
      end = candidate.Get();
      break;
    }
  if (!end) {
    engine::Log::Error("There is no empty point to add another dog!", this);
    return;
  }
  link->LinkTo(end);
  dog->LinkMarkEnable(false);
  ShowLeashForMode(*dog);
  _followPoints.emplace_back(link);
  _linkedDogs.emplace_back(dog);
  if (auto* messenger = _messengerSystem.Get()) messenger->Send(DogAddedEvent{});
}

void PlayerController::RemoveDog(Dog* dog) {
  SteeringFollowPoint* link = dog ? dog->FollowPoint() : nullptr;
  const int index = IndexOfLink(link);
  // A dog outside the chain (the walker's own link included) changes nothing, and in particular
  // sends no DogRemovedEvent: the heads-up display counts those events as chained dogs leaving.
  if (index < 1) return;
  // Both ties are cut so that the reconnect step can find the dog behind by its empty parent.
  // Removing B from [walker, A, B, C] moves C from index 3 to 2 and links it to A.
  link->UnlinkFromParent();
  link->UnlinkChild();
  dog->LinkMarkEnable(true);
  dog->ShowLeash(false);
  _followPoints.erase(_followPoints.begin() + index);
  // Erased by identity, because a dog's place in joining order need not match its chain index.
  std::erase_if(_linkedDogs, [dog](const engine::Ref<Dog>& d) { return d.Get() == dog; });
  ReconnectDogsWithoutParent();
  if (auto* messenger = _messengerSystem.Get()) messenger->Send(DogRemovedEvent{});
}

// Starts at 1, as the walker's own link follows nobody. Links that still have a parent are left
// alone, so calling it on an intact chain changes nothing.
void PlayerController::ReconnectDogsWithoutParent() {
  for (size_t i = 1; i < _followPoints.size(); ++i) {
    SteeringFollowPoint* link = _followPoints[i].Get();
    SteeringFollowPoint* before = _followPoints[i - 1].Get();
    if (link && before && !link->parentObject) link->LinkTo(before);
  }
}

void PlayerController::Die() {
  if (engine::Animator* animator = _animator.Get()) animator->SetTrigger("die");
  engine::Log::Info("You have died!", this);
  if (engine::Rigidbody* body = _rigidbody.Get()) body->isKinematic = true;
  // From here on OnFrame reads no input; nothing in this class sets the flag back to true.
  _allowMove = false;
  _isAlive = false;
}

// Expects a non-zero unit direction, as its length scales the speed: at the default 5, a length of
// 0.5 would walk at 2.5.
void PlayerController::Move(const engine::Vec3& direction) {
  _moving = true;
  if (engine::Rigidbody* body = _rigidbody.Get()) {
    body->SetVelocity(direction * _speed);
    body->SetRotation(engine::Quat::LookRotation(direction, engine::Vec3::Up()));
  }
}

void PlayerController::Idle() {
  if (engine::Rigidbody* body = _rigidbody.Get()) body->SetVelocity({});
  _moving = false;
}

void PlayerController::ManageDirection(const engine::Vec3& dir) {
  engine::Vec3 local{dir.x * _right.x, dir.y * _forward.y, dir.z};
  engine::Vec3 world = local;
  // The game system's cached camera: looking it up every frame would walk every camera.
  engine::Camera* camera = _gameSystem ? _gameSystem->MainCamera() : nullptr;
  if (!camera) camera = engine::Camera::Main();
  if (camera) world = camera->transform().TransformDirection(local);
  // A camera pitched down 60 degrees turns forward input into about (0, -0.87, 0.5). Dropping y
  // and normalising gives (0, 0, 1), so neither the camera's tilt nor a half-pushed stick changes
  // the walking speed.
  world.y = 0;
  if (world.Length() > 0)
    Move(world.Normalized());
  else
    Idle();
  // Read after Move or Idle, so the animation speed reflects this frame's steering.
  if (engine::Animator* animator = _animator.Get())
    if (engine::Rigidbody* body = _rigidbody.Get()) animator->SetFloat("Speed", body->Velocity().Length());
}

void PlayerController::OnLevelSucces(const LevelSuccessEvent&) { _allowMove = false; }

void PlayerController::OnCoockiePick(const CookiePickEvent&) { _cookies += 1; }

void PlayerController::OnCreate() {
  if (const GameSettings* settings = GameData::Settings()) transform().SetPosition(settings->playerSpawnPoint);
  _input = SelectInputSource(sceneObject());
  // Children are not yet active while the root is created, so inactive ones are searched too.
  _animator = GetComponentInChildren<engine::Animator>(true);
  _rigidbody = GetComponent<engine::Rigidbody>();
  _messengerSystem = Tessel::ServiceLocator::GetSystem<Tessel::MessengerSystem>();
  _gameSystem = Tessel::ServiceLocator::GetSystem<GameSystem>();
  if (engine::SceneObject* message = engine::SceneObject::FindWithTag("UIMessage"))
    _message = message->GetComponent<UI_Message>();
  // Captured once: ManageDirection scales input by these creation-time axes, not by the current
  // facing, which Move keeps changing.
  _forward = transform().Forward();
  _right = transform().Right();
  _isAlive = true;
  _levelLoader = Tessel::ServiceLocator::GetSystem<Tessel::LevelLoaderSystemBase>();
  if (auto* loader = _levelLoader.Get()) loader->OnLevelLoaded.Add(this, [this] { OnLevelLoaded(); });
  // Must be the first entry: DogsCount subtracts it, RemoveDog refuses index 0 and AddDogAtHead
  // does nothing on an empty chain.
  _followPoints.emplace_back(GetComponent<SteeringFollowPoint>());
}

// Needs the messenger cached by OnCreate. OnDeactivate undoes it, so a walker switched off and on
// again is not registered twice.
void PlayerController::OnActivate() {
  if (auto* messenger = _messengerSystem.Get()) {
    messenger->AddListener(Tessel::BindCallback<&PlayerController::OnLevelSucces>(this));
    messenger->AddListener(Tessel::BindCallback<&PlayerController::OnCoockiePick>(this));
  }
}

void PlayerController::OnDeactivate() {
  if (auto* messenger = _messengerSystem.Get()) messenger->RemoveListeners(this);
}

void PlayerController::OnDestroy() {
  if (auto* loader = _levelLoader.Get()) loader->OnLevelLoaded.Remove(this);
}

void PlayerController::OnFrame() {
  // A pause skips the debug keys as well as steering; with no game system the game counts as
  // running.
  if (GameSystem* game = _gameSystem.Get(); game && game->IsPaused()) return;
  if (engine::Input::GetKeyDown(engine::Key::D))
    if (Dog* prefab = _dogPrefab.Get())
      engine::Instantiate(prefab->sceneObject(), transform().Position() + kDebugSpawnOffset, engine::Quat::Identity());
  if (engine::Input::GetKeyDown(engine::Key::M))
    if (UI_Message* message = _message.Get()) message->Show("Message test", -1);
  if (_allowMove)
    if (InputBase* input = _input.Get()) ManageDirection(input->UpdateInput());
}

void PlayerController::Describe(engine::TypeBuilder<PlayerController>& t) {
  // Only tuning values are described; the other references are found in OnCreate.
  t.Base<engine::Component>();
  t.Field("_speed", &PlayerController::_speed);
  t.Field("_dogPrefab", &PlayerController::_dogPrefab);
}

PAWTRAIL_REFLECT(PlayerController, "PlayerController") { PlayerController::Describe(t); }
