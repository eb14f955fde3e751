#pragma once
// The mixer: voices playing sound buffers, two groups ("Effects" and "Music") with a volume and a
// mute each, music that crossfades and ducks, and a soft limiter on the sum, so nothing clips.
// It runs on the game's thread: the audio module pulls a frame's worth of samples from it after
// every frame (engine/audio/audio_module.hpp) and hands them to the device, which never sees it.
//
//   VoiceId v = mixer.Play(bark, {.group = SoundGroup::Effects, .volume = 0.8f});
//   mixer.PlayMusic(courseTune, 1.5f);   // crossfades from what was playing
//   mixer.SetMusicDucked(true);          // under a popup
//   mixer.Mix(samples, count);
//
// Nothing clicks: every change of level (start, stop, a stolen voice, mute, volume, duck, pause)
// is a short ramp rather than a step. Effects beyond the voice limit take the voice of the
// quietest sound playing (the oldest of equally quiet ones). Voices that follow the game clock
// hold, silent, while it is stopped (SetGameClockRunning) and go on from where they were.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/sound_buffer.hpp"

namespace engine {

enum class SoundGroup : uint8_t { Effects = 0, Music = 1 };
constexpr int kSoundGroupCount = 2;
const char* SoundGroupName(SoundGroup group);

struct PlayOptions {
  SoundGroup group = SoundGroup::Effects;
  float volume = 1;
  // Held while the game clock is stopped (sounds of the world); off for the interface's sounds.
  bool followsGameClock = true;
};

// A playing voice: its slot and the play that started it, so an old id never stops a newer sound.
struct VoiceId {
  uint32_t slot = 0;
  uint32_t serial = 0;  // 0: no voice
  explicit operator bool() const { return serial != 0; }
  bool operator==(const VoiceId&) const = default;
};

class Mixer {
 public:
  static constexpr int kDefaultMaxVoices = 16;
  static constexpr float kStartFade = 0.002f;     // seconds
  static constexpr float kStopFade = 0.015f;
  static constexpr float kStealFade = 0.005f;
  static constexpr float kGroupFade = 0.02f;      // volume and mute changes
  static constexpr float kDuckFade = 0.3f;
  static constexpr float kClockFade = 0.01f;      // the game clock stopping or going on
  static constexpr float kDefaultDuckLevel = 0.35f;

  explicit Mixer(int maxVoices = kDefaultMaxVoices);

  // Starts the buffer; an empty id when there is nothing to play. Beyond the voice limit the
  // quietest effect playing gives up its voice.
  VoiceId Play(std::shared_ptr<const SoundBuffer> buffer, const PlayOptions& options = {});
  void Stop(VoiceId voice, float fadeSeconds = kStopFade);
  // Every voice that follows the game clock (the world's sounds), for a scene that goes away.
  void StopGameClockVoices(float fadeSeconds = kStopFade);
  bool IsPlaying(VoiceId voice) const;
  // Effects playing and not on their way out.
  int ActiveVoiceCount() const;
  int MaxVoices() const { return _maxVoices; }

  // Music: one looping tune at a time in group Music, never paused with the game clock. A new
  // tune crossfades from the old over `fadeSeconds`; the same tune again changes nothing.
  void PlayMusic(std::shared_ptr<const SoundBuffer> tune, float fadeSeconds = 1.0f, float volume = 1.0f);
  void StopMusic(float fadeSeconds = 1.0f);
  const SoundBuffer* CurrentMusic() const;
  void SetMusicDucked(bool ducked);
  void SetDuckLevel(float level);
  bool MusicDucked() const { return _duck.target < 1.0f; }

  void SetGroupVolume(SoundGroup group, float volume);
  float GroupVolume(SoundGroup group) const { return _groups[Index(group)].volume; }
  void SetGroupMuted(SoundGroup group, bool muted);
  bool GroupMuted(SoundGroup group) const { return _groups[Index(group)].muted; }
  void SetMasterVolume(float volume);

  void SetGameClockRunning(bool running);
  bool GameClockRunning() const { return _clock.target > 0; }

  // The next `count` samples of the mix, each within (-1, 1).
  void Mix(float* out, int count);
  // The next `count` samples pass unheard: voices move on, end and loop, and levels ramp, as in
  // Mix, at the cost of a few steps per voice. For a mix that nobody listens to.
  void Skip(int count);

 private:
  // A level moving towards its target at a fixed rate per sample.
  struct Ramp {
    float value = 1, target = 1, step = 1;
    void Set(float to, float seconds);
    float Next() {
      if (value < target) value = value + step < target ? value + step : target;
      else if (value > target) value = value - step > target ? value - step : target;
      return value;
    }
    // Where `n` calls of Next would leave it, give or take the rounding.
    void Advance(int n) {
      const float by = step * static_cast<float>(n);
      if (value < target) value = value + by < target ? value + by : target;
      else if (value > target) value = value - by > target ? value - by : target;
    }
  };
  struct Voice {
    std::shared_ptr<const SoundBuffer> buffer;
    size_t position = 0;
    PlayOptions options;
    Ramp fade;
    bool releasing = false;  // fading out; gone at 0
    bool music = false;
    uint32_t serial = 0;
  };
  struct Group {
    float volume = 1;
    bool muted = false;
    Ramp gain;
  };
  static size_t Index(SoundGroup g) { return static_cast<size_t>(g); }
  Voice* Resolve(VoiceId id);
  const Voice* Resolve(VoiceId id) const;
  Voice* FreeSlot();
  // Moves the voice on by `n` samples without reading them (a silent sound, or a skipped mix).
  void Pass(Voice& v, int n);
  void End(Voice& v);
  void Release(Voice& v, float seconds);
  float Loudness(const Voice& v) const;
  void ApplyGroupGain(Group& g);
  float Limit(float x);

  int _maxVoices;
  std::vector<Voice> _voices;  // effects first (twice the limit: room for those fading out), then two for music
  uint32_t _nextSerial = 1;
  size_t _musicSlot = SIZE_MAX;  // the current tune's slot
  Group _groups[kSoundGroupCount];
  Ramp _duck, _clock, _master;
  float _duckLevel = kDefaultDuckLevel;
  float _limiterEnvelope = 0;
};

}  // namespace engine
