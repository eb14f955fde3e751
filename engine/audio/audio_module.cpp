#include "engine/audio/audio_module.hpp"

#include <chrono>
#include <cmath>

#include "engine/audio/audio_format.hpp"
#include "engine/audio/sound_recipe.hpp"
#include "engine/audio/synth.hpp"
#include "engine/audio/wav_file.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"

namespace engine {

AudioModule::AudioModule(AudioOptions options)
    : _options(options), _mixer(options.maxVoices), _ring(kMaxQueued * 2) {
  _heard = _options.capture;
  if (!_options.openDevice) return;
  std::string why;
  if (!_device.Open(_ring, why)) {
    Log::Info("Audio: no output device (" + why + "); the game plays on silently");
    return;
  }
  _heard = true;
  // A little silence ahead, so that a frame that comes late does not leave the device dry.
  std::vector<int16_t> lead(static_cast<size_t>(_device.BufferSamples()) * 2, 0);
  _ring.Write(lead.data(), lead.size());
}

AudioModule::~AudioModule() { _device.Close(); }

namespace {
std::shared_ptr<const SoundBuffer> Silent(const SoundRecipe& recipe, std::string* problem) {
  const size_t length = SoundLength(recipe, problem);
  if (length == 0) return nullptr;
  auto sound = std::make_shared<SoundBuffer>();
  sound->name = recipe.Path();
  sound->loop = recipe.loop;
  sound->silentLength = length;
  return sound;
}
}  // namespace

AudioModule* AudioModule::Current() {
  Engine* engine = Engine::Instance();
  return engine ? engine->GetModule<AudioModule>() : nullptr;
}

std::shared_ptr<const SoundBuffer> AudioModule::Sound(const SoundRecipe* recipe) {
  if (!recipe) return nullptr;
  auto it = _sounds.find(recipe);
  if (it != _sounds.end()) return it->second;
  const auto start = std::chrono::steady_clock::now();
  std::string problem;
  std::shared_ptr<const SoundBuffer> sound = _heard ? RenderSound(*recipe, &problem) : Silent(*recipe, &problem);
  _renderMilliseconds += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  if (!sound) Log::Error(recipe->Path() + ".json: the sound does not render: " + problem);
  if (sound) _soundBytes += sound->Length() * sizeof(float);
  _sounds.emplace(recipe, sound);
  return sound;
}

VoiceId AudioModule::Play(const SoundRecipe* recipe, const PlayOptions& options) {
  return _mixer.Play(Sound(recipe), options);
}

void AudioModule::PlayMusic(const SoundRecipe* recipe, float fadeSeconds, float volume) {
  auto tune = Sound(recipe);
  if (recipe && !tune) return;  // a bad tune leaves the music as it was
  if (tune)
    _mixer.PlayMusic(std::move(tune), fadeSeconds, volume);
  else
    _mixer.StopMusic(fadeSeconds);
}

bool AudioModule::WriteCapture(const std::string& path) const {
  WavData wav;
  wav.sampleRate = kAudioSampleRate;
  wav.channels = kAudioChannels;
  wav.samples = _captured;
  return WriteWavFile(path, wav);
}

void AudioModule::OnEndOfFrame() {
  // The frame's share of real time, in whole samples, counted from the start so that rounding
  // never drifts.
  const auto target = static_cast<uint64_t>(std::llround(Time::UnscaledTime() * kAudioSampleRate));
  if (target <= _samplesMixed) return;
  const size_t count = static_cast<size_t>(target - _samplesMixed);
  _samplesMixed = target;
  _mixer.SetGameClockRunning(Time::TimeScale() > 0 && !_gamePaused);
  if (!_heard) {
    _mixer.Skip(static_cast<int>(count));
    return;
  }
  if (_mix.size() < count) _mix.resize(count);
  if (_pcm.size() < count) _pcm.resize(count);
  _mixer.Mix(_mix.data(), static_cast<int>(count));
  for (size_t i = 0; i < count; ++i) _pcm[i] = ToPcm16(_mix[i]);
  if (_options.capture) _captured.insert(_captured.end(), _pcm.begin(), _pcm.begin() + static_cast<long>(count));
  // A device that has fallen behind (the window was dragged, the machine was busy) catches up by
  // skipping this frame rather than by playing ever later.
  if (_device.IsOpen() && _ring.Available() < kMaxQueued) _ring.Write(_pcm.data(), count);
}

}  // namespace engine
