/*
 * Keeps the yard's dogs and turns the real time between visits into eaten cookies and runaway
 * dogs. OnCreate fills the yard from the player's records and leaves it hidden. While levels are
 * played, OnDogSaved queues new dogs in _dogsToAdd; Show(true) then starts the routine that walks
 * them in and schedules UpdateTimePassed. Show(false) cancels a settlement that has not run yet.
 * Player data is fetched once in OnCreate, and the methods that read it return early when it is
 * null.
 */
#include "game/meta/meta_home.hpp"

#include <cmath>
#include <sstream>

#include "engine/core/engine.hpp"
#include "engine/core/layers.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/platform/wall_clock.hpp"
#include "engine/reflect/type_builder.hpp"
#include "engine/render/camera.hpp"
#include "engine/tween/tweens.hpp"
#include "framework/core/finite_state_machine.hpp"
#include "framework/core/messenger_system.hpp"
#include "framework/core/service_locator.hpp"
#include "framework/data/analytics_system.hpp"
#include "framework/data/linear_progression_system.hpp"
#include "framework/data/player_data_system.hpp"
#include "framework/ui/ui_system.hpp"
#include "game/dogs/dog.hpp"
#include "game/dogs/dog_factory.hpp"
#include "game/dogs/emojis_controller.hpp"
#include "game/dogs/model_skin.hpp"
#include "game/player/follow_camera.hpp"
#include "game/player/player_controller.hpp"
#include "game/rules/game_data.hpp"
#include "game/rules/game_events.hpp"
#include "game/rules/game_settings.hpp"
#include "game/rules/game_system.hpp"
#include "game/screens/ui_launch_toy_tutorial.hpp"
#include "game/screens/ui_meta_dogs_escape.hpp"
#include "game/settings/user_settings.hpp"
#include "game/world/smooth_move_to.hpp"

// Splitting off the floor makes this work below zero too: -2.5 has floor -3 and rest 0.5, and as
// -3 is odd the result is -2.
double MetaHome::RoundHalfEven(double value) {
  const double down = std::floor(value);
  const double rest = value - down;
  if (rest < 0.5) return down;
  if (rest > 0.5) return down + 1;
  return std::fmod(down, 2.0) == 0 ? down : down + 1;
}

// The total is rounded, not each dog's share: at 0.5 cookies an hour, three dogs give 1.5 and so
// 2, while five give 2.5 and also 2. Without settings the rate is 0 and nothing is eaten.
float MetaHome::ConsumedCookiesPerHour() const {
  const GameSettings* settings = GameData::Settings();
  const float rate = settings ? settings->cookiesPerDogAndHour : 0;
  return static_cast<float>(RoundHalfEven(static_cast<double>(rate) * static_cast<double>(_dogs.size())));
}

void MetaHome::OnCreate() {
  if (auto* system = Tessel::ServiceLocator::GetSystem<Tessel::PlayerDataSystem>())
    _playerData = system->PlayerDataBase();
  // The container has to exist before CreateInitialDogs, because CreateDog parents each dog to it
  // without a null check.
  auto* container = engine::Engine::Instance()->CreateObject(DOGS_CONTAINER_NAME);
  container->transform().SetParent(&transform(), false);
  _dogsContainer = container;
  CreateInitialDogs();
  // _isShown is still false at this point, so this first hiding reports no visit time to
  // analytics.
  Show(false);
}

void MetaHome::OnActivate() {
  if (auto* messenger = Tessel::ServiceLocator::GetSystem<Tessel::MessengerSystem>()) {
    messenger->AddListener(Tessel::BindCallback<&MetaHome::OnDogSaved>(this));
    messenger->AddListener(Tessel::BindCallback<&MetaHome::OnLevelSuccess>(this));
  }
}

// Pairs with OnActivate: the callbacks are bound to this object, so they are dropped while it is
// inactive and registered anew when it returns.
void MetaHome::OnDeactivate() {
  if (auto* messenger = Tessel::ServiceLocator::GetSystem<Tessel::MessengerSystem>()) messenger->RemoveListeners(this);
}

// Takes records from the front of the saved list until _maxNumberOfDogs is reached. A record the
// factory cannot turn into a dog is skipped, yet still uses up one of those places.
void MetaHome::CreateInitialDogs() {
  if (!_playerData) return;
  const auto& saved = _playerData->savedDogs;
  for (size_t i = 0; i < saved.size() && static_cast<int>(i) < _maxNumberOfDogs; ++i) {
    Dog* dog = CreateDog(static_cast<DogBreed>(saved[i].breed), saved[i].skin);
    if (!dog) continue;
    PlaceDogInArea(*dog);
    dog->Trigger(Dog::HOME_EVENT);
  }
}

// Appends to the end of _dogs, which keeps the list in order of creation with the oldest in front.
// Returns null without a factory or when the factory makes nothing, so callers have to check.
Dog* MetaHome::CreateDog(DogBreed breed, int skin) {
  DogFactory* factory = _dogFactory.Get();
  if (!factory) {
    engine::Log::Error("Meta: no dog factory", this);
    return nullptr;
  }
  Dog* dog = factory->Create(breed, skin);
  if (!dog) return nullptr;
  dog->transform().SetParent(&_dogsContainer->transform(), true);
  dog->sceneObject().SetLayer(engine::Layers::ToIndex("DogMeta"));
  dog->SetState(Dog::DogState::InMeta);
  // The pick-up mark means "take me along"; yard dogs are home already.
  dog->LinkMarkEnable(false);
  _dogs.emplace_back(dog);
  return dog;
}

// Without an area the extents stay zero and the dog lands on the yard's own x and z. Height is 0
// in either case.
void MetaHome::PlaceDogInArea(Dog& dog) {
  engine::Vec3 c = transform().Position();
  engine::Vec3 e{};
  if (engine::BoxCollider* area = _dogsArea.Get()) {
    c = area->transform().Position();
    e = area->WorldBounds().extents;
  }
  const float x = c.x + engine::Random::Range(-e.x, e.x);
  const float z = c.z + engine::Random::Range(-e.z, e.z);
  const float turn = static_cast<float>(engine::Random::Range(0, 359));
  dog.transform().SetPositionAndRotation({x, 0, z}, engine::Quat::Euler({0, turn, 0}));
}

void MetaHome::SetMainCameraFollow(bool enabled) {
  if (engine::Camera* camera = _mainCamera.Get())
    if (auto* follow = camera->GetComponent<FollowCamera>()) follow->SetEnabled(enabled);
}

// Each reference and service is checked before use, so a scene lacking some of them still switches
// the rest. The showing half returns early; what follows it is the hiding half.
void MetaHome::Show(bool show) {
  auto* game = Tessel::ServiceLocator::GetSystem<GameSystem>();
  if (show) {
    if (engine::Camera* meta = _metaCamera.Get()) meta->sceneObject().SetActive(true);
    SetMainCameraFollow(false);
    if (engine::Camera* main = _mainCamera.Get()) main->sceneObject().SetActive(false);
    if (_dogsContainer) _dogsContainer->SetActive(true);
    // Unscaled time keeps running whatever the time scale is, so the visit length computed on
    // hiding is real seconds.
    _enterTimestamp = engine::Time::UnscaledTime();
    if (engine::Camera* meta = _metaCamera.Get()) {
      engine::Transform& camera = meta->transform();
      // A glide still under way must end first. Otherwise the position read below would be a point
      // along the path, and reopening the yard quickly would shift the camera's resting place each
      // time.
      engine::Tweens::Complete(camera);
      if (auto* glide = meta->GetComponent<SmoothMoveTo>()) {
        const engine::Vec3 p = camera.Position();
        // The glide starts 20 units along z from the resting place and runs back to it: a camera
        // resting at z -8 starts at 12.
        camera.SetPosition(p + engine::Vec3{0, 0, kCameraGlideDistance});
        glide->Transition(p, UserSettings::MotionSeconds(kCameraGlideTime));
      }
    }
    if (game) game->SetIsPaused(true);
    // Drops a settlement still waiting from an earlier call, so showing the yard twice in a row
    // leaves just one pending.
    CancelInvoke();
    Invoke([this] { UpdateTimePassed(); }, kSettleDelay);
    SavePlayerData();
    if (engine::Component* toy = _throwToy.Get()) toy->SetEnabled(true);
    if (_addDogsRoutine.IsRunning()) StopRoutine(_addDogsRoutine);
    _addDogsRoutine = StartRoutine(AddNewSavedDogs());
    auto* progression = Tessel::ServiceLocator::GetSystem<Tessel::LinearProgressionSystem>();
    auto* ui = Tessel::ServiceLocator::GetSystem<Tessel::UISystem>();
    // On level 1 the toy tutorial opens in place of the play button. If the progression or UI
    // system is absent, the button is shown even then.
    if (progression && progression->GetCurrentLevel() == 1 && ui)
      ui->Open<UI_LaunchToyTutorial>();
    else if (_playButton)
      _playButton->SetActive(true);
    _isShown = true;
    return;
  }
  if (engine::Camera* meta = _metaCamera.Get()) {
    engine::Tweens::Complete(meta->transform());
    meta->sceneObject().SetActive(false);
  }
  // Bringing the main camera back does not resume following; nothing in this class turns it on
  // again.
  SetMainCameraFollow(false);
  if (engine::Camera* main = _mainCamera.Get()) main->sceneObject().SetActive(true);
  if (_dogsContainer) _dogsContainer->SetActive(false);
  if (_isShown)
    if (auto* analytics = Tessel::ServiceLocator::GetSystem<Tessel::AnalyticsSystem>())
      analytics->CustomTracking("Meta_Time", static_cast<float>(engine::Time::UnscaledTime() - _enterTimestamp));
  // A settlement still pending belongs to the visit that ends here.
  CancelInvoke();
  if (_playButton) _playButton->SetActive(false);
  if (engine::Component* toy = _throwToy.Get()) toy->SetEnabled(false);
  _isShown = false;
}

engine::Routine MetaHome::AddNewSavedDogs() {
  // Makes room before anyone walks in: 9 dogs in the yard and 3 queued against a limit of 10 give
  // an excess of 2, so the two oldest go. A negative excess skips the loop.
  const int excess = static_cast<int>(_dogs.size() + _dogsToAdd.size()) - _maxNumberOfDogs;
  for (int i = 0; i < excess && !_dogs.empty(); ++i) {
    if (Dog* oldest = _dogs.front().Get()) engine::Destroy(&oldest->sceneObject());
    _dogs.erase(_dogs.begin());
  }
  // Copied: a dog saved while these walk in waits for the next visit.
  const std::vector<Tessel::PlayerDataBase::SavedDogs> toAdd = _dogsToAdd;
  _dogsToAdd.clear();
  for (const auto& record : toAdd) {
    Dog* dog = CreateDog(static_cast<DogBreed>(record.breed), record.skin);
    if (dog) {
      const engine::Vec3 spawn = _spawnPoint ? _spawnPoint->transform().Position() : transform().Position();
      const engine::Quat turn = _spawnPoint ? _spawnPoint->transform().Rotation() : engine::Quat{};
      dog->transform().SetPositionAndRotation(spawn - engine::Vec3{0, 0, 2}, turn);
      // Both parameters are set before the event so that they are in place when the dog starts its
      // yard life: WanderStateDog sets off at once on JustSaved and multiplies its walking speed
      // by SpeedFactor.
      if (auto* fsm = dog->Fsm()) {
        fsm->SetParameter("JustSaved", true);
        fsm->SetParameter("SpeedFactor", kWalkInSpeedFactor);
      }
      dog->Trigger(Dog::HOME_EVENT);
      if (EmojisController* emojis = dog->Emojis()) emojis->Show("Happy", kHappySeconds);
    }
    co_await engine::WaitSeconds{kWalkInInterval};
  }
}

void MetaHome::UpdateTimePassed() {
  if (!_playerData) return;
  const int64_t now = engine::WallClock::Now();
  // A stamp of -1 means nothing has been settled yet, so the first visit merely starts the clock
  // and costs nothing.
  if (_playerData->metaUpdateTimestamp == -1) {
    _playerData->metaUpdateTimestamp = now;
    SavePlayerData();
    return;
  }
  // A clock set back counts as no time: otherwise the negative consumption would mint cookies.
  const int64_t elapsed = std::max<int64_t>(now - _playerData->metaUpdateTimestamp, 0);
  const GameSettings* settings = GameData::Settings();
  const double timeWarp = settings ? settings->timeWarp : 1;
  const double escapeTime = settings ? settings->dogEscapeTime : 0;
  const double minutes = static_cast<double>(elapsed) / 60.0;
  const double warped = minutes * timeWarp;
  // Elapsed seconds become warped minutes, then hours: 5400 seconds at a warp of 1 are 1.5 hours,
  // and at 6 cookies an hour 9 are eaten. The count is taken before any dog leaves, so those about
  // to run away still eat for this span.
  _consumedCookies = static_cast<int>(RoundHalfEven(warped / 60.0 * ConsumedCookiesPerHour()));
  _escapedDogs = 0;
  // Tested before the deduction below, so a stock that runs out in this settlement drives nobody
  // off until a later one. The check on escapeTime also prevents a division by zero and keeps all
  // dogs home when there are no settings.
  if (_playerData->cookies == 0 && escapeTime > 0) {
    const double escaped = RoundHalfEven(warped / escapeTime);
    // 100 warped minutes at an escape time of 40 give 2.5, rounded to 2 dogs. Clamping while still
    // a double keeps a very long absence from overflowing the int.
    _escapedDogs = static_cast<int>(std::clamp(escaped, 0.0, static_cast<double>(_dogs.size())));
    // Runs downwards so that each erase leaves the lower indices valid: for two runaways it
    // removes index 1, then index 0.
    for (int i = _escapedDogs - 1; i >= 0; --i) {
      if (Dog* dog = _dogs[i].Get()) dog->Trigger(Dog::DEAD_EVENT);
      _dogs.erase(_dogs.begin() + i);
      auto& saved = _playerData->savedDogs;
      if (i < static_cast<int>(saved.size())) saved.erase(saved.begin() + i);
    }
  }
  // Stops at zero: a stock of 5 with 9 eaten becomes 0, not a debt.
  _playerData->cookies = std::max(_playerData->cookies - _consumedCookies, 0);
  // Keeping the later stamp stops a span from being charged twice: with 1000 stored and a clock
  // set back to 900, a later visit at 1100 counts 100 seconds, not 200.
  _playerData->metaUpdateTimestamp = std::max(now, _playerData->metaUpdateTimestamp);
  // Saved before the dialog and the event go out, so whoever reacts to them finds the settled
  // figures.
  SavePlayerData();

  if (_escapedDogs > 0)
    if (auto* ui = Tessel::ServiceLocator::GetSystem<Tessel::UISystem>()) ui->Open<UI_MetaDogsEscape>();
  if (auto* messenger = Tessel::ServiceLocator::GetSystem<Tessel::MessengerSystem>()) messenger->Send(MetaChangeEvent{});
  if (auto* analytics = Tessel::ServiceLocator::GetSystem<Tessel::AnalyticsSystem>()) {
    analytics->CustomTracking("Meta_EscapedDogs", static_cast<float>(_escapedDogs));
    analytics->CustomTracking("Meta_DogsCount", static_cast<float>(_dogs.size() + _dogsToAdd.size()));
  }
  std::ostringstream elapsedText;
  // The stream prints warped minutes compactly, 12.5 where std::to_string would give 12.500000.
  elapsedText << warped;
  engine::Log::Info("Meta: Time elapsed " + elapsedText.str(), this);
  engine::Log::Info("Meta: Consumed cookies " + std::to_string(_consumedCookies), this);
  engine::Log::Info("Meta: Escaped dogs  " + std::to_string(_escapedDogs), this);
}

// Adds the walker's cookies to the stock. With no tagged player or no PlayerController nothing is
// added, though the data is still saved.
void MetaHome::OnLevelSuccess(const LevelSuccessEvent&) {
  if (!_playerData) return;
  engine::SceneObject* player = engine::SceneObject::FindWithTag("Player");
  auto* walker = player ? player->GetComponent<PlayerController>() : nullptr;
  if (walker) _playerData->cookies += walker->Cookies();
  SavePlayerData();
}

void MetaHome::OnDogSaved(const DogSavedEvent& e) {
  Dog* dog = e.dog.Get();
  if (!dog || !_playerData) return;
  ModelSkin* skin = dog->Skin();
  // One record goes to two lists: _dogsToAdd lets the dog walk in at the next visit, and savedDogs
  // lets CreateInitialDogs recreate it in a later session. A dog without a ModelSkin is stored
  // with skin 0.
  const Tessel::PlayerDataBase::SavedDogs record(dog->Breed(), skin ? skin->GetSkinIndex() : 0);
  _dogsToAdd.push_back(record);
  _playerData->savedDogs.push_back(record);
  SavePlayerData();
}

void MetaHome::SavePlayerData() {
  if (auto* system = Tessel::ServiceLocator::GetSystem<Tessel::PlayerDataSystem>()) system->Save();
}

// Opens the escape dialog on a key press while the yard is shown; no settlement runs and no dog is
// removed.
void MetaHome::OnFrame() {
  if (engine::Input::GetKeyDown(engine::Key::R) && _isShown)
    if (auto* ui = Tessel::ServiceLocator::GetSystem<Tessel::UISystem>()) ui->Open<UI_MetaDogsEscape>();
}

// Registers the scene references and the dog limit by name. Running state such as _dogs and
// _isShown is left out.
void MetaHome::Describe(engine::TypeBuilder<MetaHome>& t) {
  t.Base<engine::Component>();
  t.Field("_dogsArea", &MetaHome::_dogsArea);
  t.Field("_dogFactory", &MetaHome::_dogFactory);
  t.Field("_metaCamera", &MetaHome::_metaCamera);
  t.Field("_mainCamera", &MetaHome::_mainCamera);
  t.Field("_spawnPoint", &MetaHome::_spawnPoint);
  t.Field("_throwToy", &MetaHome::_throwToy);
  t.Field("_maxNumberOfDogs", &MetaHome::_maxNumberOfDogs);
  t.Field("_playButton", &MetaHome::_playButton);
}

PAWTRAIL_REFLECT(MetaHome, "MetaHome") { MetaHome::Describe(t); }
