/*
 * Wires a dog's components to its state machine and turns physics contacts into events for it.
 * OnCreate looks the components up and then builds the machine, whose states reach them through
 * the accessors; OnFirstFrame makes up for what was not there at creation. From then on each late
 * frame runs the current state, while the contact callbacks take lives, remember the solid the dog
 * runs against and fire events. A lookup may come up empty, so references are checked before use.
 */
#include "game/dogs/dog.hpp"

#include "engine/reflect/type_builder.hpp"
#include "engine/anim/animator.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/layers.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/input/haptics.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/contact.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/steering/arrive_mover.hpp"
#include "engine/steering/rigid_body_mover.hpp"
#include "engine/steering/steering_settings.hpp"
#include "framework/core/finite_state_machine.hpp"
#include "framework/core/messenger_system.hpp"
#include "framework/core/service_locator.hpp"
#include "game/dogs/bone_look_at.hpp"
#include "game/dogs/dog_states.hpp"
#include "game/dogs/emojis_controller.hpp"
#include "game/dogs/follow_state_dog.hpp"
#include "game/dogs/model_skin.hpp"
#include "game/dogs/simple_leash.hpp"
#include "game/dogs/steering_follow_point.hpp"
#include "game/player/player_controller.hpp"
#include "game/rules/game_data.hpp"
#include "game/rules/game_events.hpp"
#include "game/screens/ui_message.hpp"
#include "game/world/obstacle.hpp"

namespace {
// Falling is left to gravity; only upward flings (a car's push, a jump) are capped.
constexpr float kMaxRiseSpeed = 5;
// Scales body speed to the animator's "Speed": 6 units per second become 2.4.
constexpr float kAnimatorSpeedFactor = 0.4f;
// A contact whose normal, laid flat, keeps less than this is the dog standing on something.
constexpr float kMinSideNormal = 0.5f;
}  // namespace

// Constructor and destructor are defined here because the header only forward-declares
// FiniteStateMachine, and the unique_ptr that holds it needs the full type to destroy it.
Dog::Dog() = default;
Dog::~Dog() = default;

// These accessors return null when the object lacks the component or it has not been found yet, so
// the states check before use.
PlayerController* Dog::Player() const { return _player.Get(); }
engine::Rigidbody* Dog::Body() const { return _rigidbody.Get(); }
engine::ArriveMover* Dog::ArriveMover() const { return _arriveMover.Get(); }
engine::SteeringSettings* Dog::Steering() const { return _steering.Get(); }
SteeringFollowPoint* Dog::FollowPoint() const { return _followPoint.Get(); }
engine::Animator* Dog::GetAnimator() const { return _animator.Get(); }
BoneLookAt* Dog::GetBoneLookAt() const { return _boneLookAt.Get(); }
EmojisController* Dog::Emojis() const { return _emojisController.Get(); }
ModelSkin* Dog::Skin() const { return _modelSkin.Get(); }

void Dog::LinkMarkEnable(bool enable) {
  if (engine::SceneObject* mark = _linkMark.Get()) mark->SetActive(enable);
}

void Dog::ShowLeash(bool visible) {
  if (SimpleLeash* leash = _leash.Get()) leash->sceneObject().SetActive(visible);
}

void Dog::SteeringArriveEnable(bool value) {
  if (auto* mover = _bodyMover.Get()) mover->SetEnabled(value);
  if (auto* arrive = _arriveMover.Get()) arrive->SetEnabled(value);
}

// The machine gets its event even when no messenger system is registered.
void Dog::SavedAtHome() {
  if (auto* messenger = Tessel::ServiceLocator::GetSystem<Tessel::MessengerSystem>())
    messenger->Send(DogSavedEvent(this));
  Trigger(SAVED_EVENT);
}

void Dog::Trigger(const std::string& trigger) {
  if (_fsm) _fsm->Trigger(trigger);
}

// The order matters: the look-at component is found through the model skin, and AimAtPlayer needs
// both it and the walker, so those lookups come first.
void Dog::OnCreate() {
  _rigidbody = GetComponent<engine::Rigidbody>();
  _arriveMover = GetComponent<engine::ArriveMover>();
  _bodyMover = GetComponent<engine::RigidBodyMover>();
  _steering = GetComponent<engine::SteeringSettings>();
  _followPoint = GetComponent<SteeringFollowPoint>();
  _emojisController = GetComponent<EmojisController>();
  _modelSkin = GetComponent<ModelSkin>();
  FindPlayer();
  if (engine::SceneObject* message = engine::SceneObject::FindWithTag("UIMessage"))
    _message = message->GetComponent<UI_Message>();
  if (auto* arrive = _arriveMover.Get()) arrive->SetEnabled(false);

  const GameSettings* settings = GameData::Settings();
  _isAlive = true;
  // EscapeStateDog sends a scared dog back to this spot.
  _initPosition = transform().Position();
  _lifes = settings ? settings->dogLifes : 1;

  if (engine::SceneObject* skin = _modelSkin ? _modelSkin->Skin() : nullptr) _boneLookAt = skin->GetComponent<BoneLookAt>();
  AimAtPlayer();
  SetupFsm();

  // With a variation of 0.2 the scale falls between 0.8 and 1, so a dog is never larger than its
  // template; without settings it stays at 1.
  const float variation = settings ? settings->dogConfig.sizeVariation : 0;
  const float s = engine::Random::Range(1 - variation, 1.0f);
  transform().SetLocalScale({s, s, s});
}

void Dog::FindPlayer() {
  if (engine::SceneObject* walker = engine::SceneObject::FindWithTag("Player"))
    _player = walker->GetComponent<PlayerController>();
}

// Does nothing until both the look-at component and the walker are known, which is why
// OnFirstFrame calls it again after a late FindPlayer.
void Dog::AimAtPlayer() {
  if (_boneLookAt && _player) _boneLookAt->mainTarget = &_player->sceneObject();
}

// Builds the states and the events that lead from one to another. Death and home have no way out,
// so a dog that enters either stays there. Escape has no DEAD transition, which fits the
// invulnerability that state sets on entry. A new event needs its constant in the header and an
// On() for each state that should react to it.
void Dog::SetupFsm() {
  using Tessel::Fsm::FSMState;
  _fsm = std::make_unique<Tessel::Fsm::FiniteStateMachine>();
  _fsm->SetParameter("JustSaved", false);
  _fsm->SetParameter("PlayWithToy", false);
  _fsm->SetParameter("SpeedFactor", 1.0f);

  FSMState* idle = _fsm->AddState(std::make_unique<IdleStateDog>(*this));
  FSMState* wander = _fsm->AddState(std::make_unique<WanderStateDog>(*this));
  FSMState* follow = _fsm->AddState(std::make_unique<FollowStateDog>(*this));
  FSMState* death = _fsm->AddState(std::make_unique<DeathStateDog>(*this));
  FSMState* escape = _fsm->AddState(std::make_unique<EscapeStateDog>(*this));
  FSMState* home = _fsm->AddState(std::make_unique<GoToHomeState>(*this));
  FSMState* toy = _fsm->AddState(std::make_unique<GotoToyStateDog>(*this));

  idle->On(PICK_EVENT, follow)->On(HOME_EVENT, wander)->On(SAVED_EVENT, home);
  follow->On(SCARE_EVENT, escape)->On(DEAD_EVENT, death)->On(SAVED_EVENT, home);
  escape->On(ARRIVE_EVENT, idle)->On(SAVED_EVENT, home);
  wander->On(DEAD_EVENT, death)->On(SEE_TOY_EVENT, toy);
  toy->On(LOST_TOY_EVENT, wander)->On(DEAD_EVENT, death);
}

// The animator sits on the model or below it, not on the dog's own object. When the model is
// missing the reference is left as it was, and OnLateFrame tries again each frame until one is
// found.
void Dog::FetchAnimator() {
  if (engine::SceneObject* skin = _modelSkin ? _modelSkin->Skin() : nullptr)
    _animator = skin->GetComponentInChildren<engine::Animator>();
}

void Dog::OnFirstFrame() {
  // Dogs of a course are made while the level is built, before its walker is active.
  if (!_player) {
    FindPlayer();
    AimAtPlayer();
  }
  FetchAnimator();
  // The dog joins the chain before PICK fires, the same order as in OnTriggerEnter, so the follow
  // state starts with the link already made.
  if (_autoAddToPlayer && _player) {
    _player->AddDogAtHead(this);
    Trigger(PICK_EVENT);
  }
}

void Dog::OnLateFrame() {
  // The state runs first, so the animator below gets the velocity as the state left it.
  if (_fsm) _fsm->OnUpdate();
  if (!_animator) FetchAnimator();
  if (engine::Animator* animator = _animator.Get())
    if (engine::Rigidbody* body = _rigidbody.Get())
      animator->SetFloat(_speedParameter, body->Velocity().Length() * kAnimatorSpeedFactor);
  if (engine::Input::GetKeyDown(engine::Key::I)) _isInvulnerable = !_isInvulnerable;
}

// Caps only the upward part and keeps the rest: (3, 8, 0) becomes (3, 5, 0), while (3, -12, 0) is
// left alone.
void Dog::OnPhysicsStep() {
  engine::Rigidbody* body = _rigidbody.Get();
  if (!body) return;
  engine::Vec3 v = body->Velocity();
  if (v.y > kMaxRiseSpeed) {
    v.y = kMaxRiseSpeed;
    body->SetVelocity(v);
  }
}

// When nothing blocks the dog, `away` is left untouched, so callers must look at the result first.
bool Dog::Blocked(engine::Vec3& away) const {
  if (!_blocker) return false;
  away = _awayFromBlocker;
  return true;
}

// Keeps one solid at a time: a later side contact replaces the earlier one, while contacts that
// are filtered out leave the stored one as it is.
void Dog::NoteBlocker(const engine::Contact& contact) {
  // Sections' floors meet edge to edge: their side faces are the ground too. Cars and hazards
  // move on; going round one that stopped would take the dog into its way.
  if (contact.otherObject->Layer() == engine::Layers::ToIndex("Ground") || contact.otherObject->CompareTag("Enemy")) return;
  const engine::Vec3 flat{contact.normal.x, 0, contact.normal.z};
  const float side = flat.Length();
  // The length of the flattened normal tells a wall from a footing. A normal of (0.6, 0.8, 0)
  // keeps 0.6 and is stored as (1, 0, 0); one of (0.3, 0.95, 0) keeps 0.3 and is ignored. The
  // limit also keeps the division below away from zero.
  if (side < kMinSideNormal) return;
  _blocker = contact.otherObject;
  _awayFromBlocker = flat / side;
}

// Only the end of the stored contact clears the blocker; leaving some other object changes
// nothing.
void Dog::OnContactEnd(const engine::Contact& contact) {
  if (contact.otherObject && contact.otherObject == _blocker.Get()) _blocker.Reset();
}

// Notes the blocker for whatever was hit, then deals with obstacles that cost a life. With two
// lives the first hit leaves 1 and fires SCARE, and the second leaves 0 and fires DEAD. In both
// cases the dog leaves the walker's chain before its state changes.
void Dog::OnContactBegin(const engine::Contact& contact) {
  if (!contact.otherObject) return;
  NoteBlocker(contact);
  if (!contact.otherObject->CompareTag("Enemy")) return;
  // The obstacle component may sit above the object that was touched, so the search goes up
  // through the parents.
  const Obstacle* obstacle = contact.otherObject->GetComponentInParent<Obstacle>();
  if (!obstacle || obstacle->IsPaused() || obstacle->obstacleType != ObstacleType::Kill || _isInvulnerable) return;

  _lifes -= 1;
  if (_lifes < 1) {
    if (auto* emojis = _emojisController.Get()) emojis->Show("Alert", 4);
    _isAlive = false;
    if (auto* player = _player.Get()) player->RemoveDog(this);
    Trigger(DEAD_EVENT);
    if (auto* message = _message.Get()) message->Show("A dog\n has run away!", 4);
    if (auto* messenger = Tessel::ServiceLocator::GetSystem<Tessel::MessengerSystem>())
      messenger->Send(DogDiedEvent{});
  } else {
    if (auto* emojis = _emojisController.Get()) emojis->Show("Alert", 2);
    if (auto* player = _player.Get()) player->RemoveDog(this);
    Trigger(SCARE_EVENT);
    if (auto* messenger = Tessel::ServiceLocator::GetSystem<Tessel::MessengerSystem>())
      messenger->Send(DogScaredEvent{});
  }
  engine::Haptics::HeavyImpact();
}

// Picks the dog up when the walker enters its trigger volume. Only an idle dog qualifies, so one
// that is escaping, dying or going home can't be caught, and a dog whose link already has a parent
// is not added twice.
void Dog::OnTriggerEnter(engine::Collider& other) {
  if (!other.sceneObject().CompareTag("Player")) return;
  PlayerController* player = _player.Get();
  if (!player) return;  // something tagged like the walker, but no walker to follow
  if (!_fsm || _fsm->GetCurrentStateType() != typeid(IdleStateDog)) return;
  SteeringFollowPoint* link = _followPoint.Get();
  if (link && link->parentObject) return;
  if (auto* emojis = _emojisController.Get()) emojis->Show("Happy", 3);
  player->AddDogAtHead(this);
  Trigger(PICK_EVENT);
  engine::Haptics::LightImpact();
}

// A static member, because the registered fields are private and pointers to them can be formed
// only with the class's own access. The enum numbers here must match DogState.
void Dog::Describe(engine::TypeBuilder<Dog>& t) {
  engine::RegisterEnum<DogState>(
      {{"Idle", 0}, {"Escaping", 1}, {"Death", 2}, {"AtHome", 3}, {"InMeta", 4}, {"Following", 5}});
  t.Base<engine::Component>();
  t.Field("_autoAddToPlayer", &Dog::_autoAddToPlayer);
  t.Field("_linkMark", &Dog::_linkMark);
  t.Field("_leash", &Dog::_leash);
  t.Field("_breed", &Dog::_breed);
}

PAWTRAIL_REFLECT(Dog, "Dog") { Dog::Describe(t); }
