#pragma once
// Sound in the loop. The game's thread does all the work: recipes are rendered into buffers when
// first asked for (a game asks for its sounds at start-up), sounds start on the mixer at once, and
// after every frame (phase 8) the mixer is pulled for exactly the samples that frame's real time
// covers, so a sound started in a frame is heard from that frame's first sample. Those samples go
// to the device through a lock-free ring and, with capture on, into memory for a WAV file; the
// same run always mixes the same samples.
//
//   auto* audio = engine.AddModule<engine::AudioModule>(engine::AudioOptions{.openDevice = !headless});
//   if (auto* audio = engine::AudioModule::Current()) audio->Play(recipe);
//
// Without a device (headless runs, a machine without sound) everything runs the same and the
// samples go nowhere; a device that cannot open is one information line, never an error. With
// neither a device nor a capture nobody can hear the sound, so none is made: sounds are silent
// (their length only, SoundBuffer::Silent) and each frame's mix is skipped (Mixer::Skip), while
// voices still start, end and loop as they would.
// Effects that follow the game clock hold while the time scale is 0 or the game says it is paused
// (SetGamePaused); a scaled clock does not change their pitch. Music runs on real time.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_device.hpp"
#include "engine/audio/mixer.hpp"
#include "engine/audio/sample_ring.hpp"
#include "engine/audio/sound_buffer.hpp"
#include "engine/core/engine.hpp"

namespace engine {

class SoundRecipe;

struct AudioOptions {
  bool openDevice = true;  // false: no sound card is asked for (headless runs)
  bool capture = false;    // keep every sample mixed, for WriteCapture
  int maxVoices = Mixer::kDefaultMaxVoices;
};

class AudioModule : public Module {
 public:
  static constexpr ModuleSlot kSlot = ModuleSlot::Audio;
  // Samples the device may have queued before newer ones are dropped (about 0.19 s).
  static constexpr size_t kMaxQueued = 8192;

  explicit AudioModule(AudioOptions options = {});
  ~AudioModule() override;

  // The current engine's, or null: without one, a game's sounds are skipped.
  static AudioModule* Current();

  Mixer& GetMixer() { return _mixer; }
  bool HasDevice() const { return _device.IsOpen(); }
  // A device or a capture takes the mix; without either, sounds are silent and mixes skipped.
  bool Heard() const { return _heard; }

  // The recipe's sound, rendered on first use; null, after one error line, for a recipe that
  // does not render (and for a null recipe, silently).
  std::shared_ptr<const SoundBuffer> Sound(const SoundRecipe* recipe);
  VoiceId Play(const SoundRecipe* recipe, const PlayOptions& options = {});
  void PlayMusic(const SoundRecipe* recipe, float fadeSeconds = 1.0f, float volume = 1.0f);
  void SetGamePaused(bool paused) { _gamePaused = paused; }
  bool GamePaused() const { return _gamePaused; }

  // The sounds made so far, the bytes their samples take (or would, for silent ones, so that the
  // figure does not depend on whether anyone listens), and the wall-clock milliseconds of rendering.
  int SoundCount() const { return static_cast<int>(_sounds.size()); }
  size_t SoundBytes() const { return _soundBytes; }
  double RenderMilliseconds() const { return _renderMilliseconds; }

  // Samples mixed (or skipped) since the engine started; the capture holds them all when it is on.
  uint64_t SamplesMixed() const { return _samplesMixed; }
  const std::vector<int16_t>& Captured() const { return _captured; }
  // The capture as a WAV file, written atomically; false when it could not be written.
  bool WriteCapture(const std::string& path) const;

  void OnEndOfFrame() override;

 private:
  AudioOptions _options;
  Mixer _mixer;
  SampleRing _ring;
  AudioDevice _device;
  bool _heard = false;
  bool _gamePaused = false;
  std::unordered_map<const SoundRecipe*, std::shared_ptr<const SoundBuffer>> _sounds;
  double _renderMilliseconds = 0;
  size_t _soundBytes = 0;
  uint64_t _samplesMixed = 0;
  std::vector<float> _mix;
  std::vector<int16_t> _pcm;
  std::vector<int16_t> _captured;
};

}  // namespace engine
