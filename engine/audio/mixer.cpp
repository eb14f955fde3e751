/*
 * Sums the playing voices into one stream of samples, scaled by fade, group, duck and clock gains,
 * then by the master volume and a limiter. Calls that start, stop or set levels mostly fill voice
 * slots and give ramps new targets; Mix, or Skip for unheard time, moves those ramps and the
 * voices forward. A slot is free when its buffer is null, and a released voice normally keeps its
 * slot until its fade reaches 0. Play uses the effect slots at the front, PlayMusic the last two.
 */
#include "engine/audio/mixer.hpp"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr int kBlock = 256;
// The limiter: untouched up to kKnee, then bent so that no sum, however loud, reaches kCeiling.
constexpr float kKnee = 0.6f;
constexpr float kCeiling = 0.97f;
// Its gain recovers over about 0.2 s once a peak has passed.
constexpr float kLimiterRelease = 1.0f - 1.0f / (0.2f * kAudioSampleRateF);

}  // namespace

const char* SoundGroupName(SoundGroup group) { return group == SoundGroup::Music ? "Music" : "Effects"; }

void Mixer::Ramp::Set(float to, float seconds) {
  target = to;
  const float samples = seconds * kAudioSampleRateF;
  if (samples < 1) {
    value = to;
    step = 1;
    return;
  }
  // The step is measured from the present value, so an interrupted ramp goes on without a jump:
  // from 0.5 to 0 it takes half the step of a fade from 1. The lower bound keeps the step above
  // zero.
  step = std::max(std::fabs(to - value) / samples, 1e-7f);
}

Mixer::Mixer(int maxVoices) : _maxVoices(std::max(1, maxVoices)) {
  // The vector keeps this size for good, so slot numbers and Voice pointers stay valid. With 16
  // voices, slots 0 to 31 are for effects, 32 and 33 for music.
  _voices.resize(static_cast<size_t>(_maxVoices) * 2 + 2);
}

Mixer::Voice* Mixer::Resolve(VoiceId id) {
  if (!id || id.slot >= _voices.size() || _voices[id.slot].serial != id.serial) return nullptr;
  return &_voices[id.slot];
}

const Mixer::Voice* Mixer::Resolve(VoiceId id) const { return const_cast<Mixer*>(this)->Resolve(id); }

// Where the voice is heading, not where its start fade has got to: a sound begun this very frame
// is not the quietest for being at its first sample.
float Mixer::Loudness(const Voice& v) const { return v.options.volume * v.fade.target * v.buffer->PeakAt(v.position); }

// The fade starts from the present level; a voice already at 0, or given less than one sample to
// fade, frees its slot at once. _musicSlot is left for StopMusic to clear.
void Mixer::Release(Voice& v, float seconds) {
  v.releasing = true;
  v.fade.Set(0, seconds);
  if (v.fade.value <= 0) v = Voice{};
}

Mixer::Voice* Mixer::FreeSlot() {
  const size_t effects = static_cast<size_t>(_maxVoices) * 2;
  for (size_t i = 0; i < effects; ++i)
    if (!_voices[i].buffer) return &_voices[i];
  // Every slot holds a voice fading out: the one nearest silence goes now.
  Voice* quietest = nullptr;
  for (size_t i = 0; i < effects; ++i)
    if (_voices[i].releasing && (!quietest || _voices[i].fade.value < quietest->fade.value)) quietest = &_voices[i];
  if (quietest) *quietest = Voice{};
  return quietest;
}

VoiceId Mixer::Play(std::shared_ptr<const SoundBuffer> buffer, const PlayOptions& options) {
  if (!buffer || buffer->Length() == 0) return {};
  if (ActiveVoiceCount() >= _maxVoices) {
    Voice* victim = nullptr;
    for (size_t i = 0; i < static_cast<size_t>(_maxVoices) * 2; ++i) {
      Voice& v = _voices[i];
      if (!v.buffer || v.releasing) continue;
      if (!victim || Loudness(v) < Loudness(*victim) || (Loudness(v) == Loudness(*victim) && v.serial < victim->serial))
        victim = &v;
    }
    if (victim) Release(*victim, kStealFade);
  }
  Voice* slot = FreeSlot();
  if (!slot) return {};
  slot->buffer = std::move(buffer);
  slot->position = 0;
  slot->options = options;
  slot->options.volume = std::max(0.0f, options.volume);
  slot->releasing = false;
  // This flag, not the group, decides ducking and the clock: an effect played in group Music
  // follows the music volume but is not ducked.
  slot->music = false;
  slot->fade.value = 0;
  slot->fade.Set(1, kStartFade);
  slot->serial = _nextSerial++;
  // Serial 0 means no voice, so a counter that wraps round skips it.
  if (_nextSerial == 0) _nextSerial = 1;
  return {static_cast<uint32_t>(slot - _voices.data()), slot->serial};
}

void Mixer::Stop(VoiceId voice, float fadeSeconds) {
  if (Voice* v = Resolve(voice); v && !v->music) Release(*v, fadeSeconds);
}

void Mixer::StopGameClockVoices(float fadeSeconds) {
  for (Voice& v : _voices)
    if (v.buffer && !v.music && v.options.followsGameClock && !v.releasing) Release(v, fadeSeconds);
}

bool Mixer::IsPlaying(VoiceId voice) const {
  const Voice* v = Resolve(voice);
  return v && v->buffer && !v->releasing;
}

int Mixer::ActiveVoiceCount() const {
  int n = 0;
  for (size_t i = 0; i < static_cast<size_t>(_maxVoices) * 2; ++i) n += _voices[i].buffer && !_voices[i].releasing ? 1 : 0;
  return n;
}

void Mixer::PlayMusic(std::shared_ptr<const SoundBuffer> tune, float fadeSeconds, float volume) {
  if (_musicSlot != SIZE_MAX) {
    Voice& current = _voices[_musicSlot];
    if (current.buffer && current.buffer == tune && !current.releasing) {
      current.options.volume = std::max(0.0f, volume);
      return;
    }
  }
  // Stopping first puts the current tune into its fade and empties the other music slot, so that
  // one of the two is free below. A null or empty tune thus only stops the music.
  StopMusic(fadeSeconds);
  if (!tune || tune->Length() == 0) return;
  const size_t first = static_cast<size_t>(_maxVoices) * 2;
  size_t slot = _voices[first].buffer ? first + 1 : first;
  // Both hold tunes on their way out: the older one ends here.
  Voice& v = _voices[slot];
  v = Voice{};
  v.buffer = std::move(tune);
  v.options = {SoundGroup::Music, std::max(0.0f, volume), false};
  v.music = true;
  v.fade.value = 0;
  v.fade.Set(1, std::max(fadeSeconds, kStartFade));
  v.serial = _nextSerial++;
  if (_nextSerial == 0) _nextSerial = 1;
  _musicSlot = slot;
}

void Mixer::StopMusic(float fadeSeconds) {
  if (_musicSlot == SIZE_MAX) return;
  Voice& current = _voices[_musicSlot];
  if (current.buffer) Release(current, std::max(fadeSeconds, kStopFade));
  // The other music slot, if it still fades, gives way to whatever comes next.
  const size_t first = static_cast<size_t>(_maxVoices) * 2;
  const size_t other = _musicSlot == first ? first + 1 : first;
  if (_voices[other].buffer) _voices[other] = Voice{};
  // The fading tune is no longer current, so CurrentMusic returns null at once, and the same tune
  // asked for again starts from its beginning.
  _musicSlot = SIZE_MAX;
}

const SoundBuffer* Mixer::CurrentMusic() const {
  return _musicSlot == SIZE_MAX ? nullptr : _voices[_musicSlot].buffer.get();
}

void Mixer::SetMusicDucked(bool ducked) {
  const float to = ducked ? _duckLevel : 1.0f;
  // Compared with the target, not the value: setting the same target again in mid-fade would
  // spread what remains over another full kDuckFade, and calls on every frame would stretch the
  // fade.
  if (to != _duck.target) _duck.Set(to, kDuckFade);
}

void Mixer::SetDuckLevel(float level) {
  _duckLevel = std::clamp(level, 0.0f, 1.0f);
  if (_duck.target < 1.0f) _duck.Set(_duckLevel, kDuckFade);
}

void Mixer::SetGameClockRunning(bool running) {
  const float to = running ? 1.0f : 0.0f;
  if (to != _clock.target) _clock.Set(to, kClockFade);
}

void Mixer::SetMasterVolume(float volume) {
  const float to = std::max(volume, 0.0f);
  if (to != _master.target) _master.Set(to, kGroupFade);
}

// The volume is kept while muted, so that unmuting returns to it, and a volume set meanwhile waits
// until then.
void Mixer::ApplyGroupGain(Group& g) { g.gain.Set(g.muted ? 0.0f : g.volume, kGroupFade); }

void Mixer::SetGroupVolume(SoundGroup group, float volume) {
  Group& g = _groups[Index(group)];
  g.volume = std::clamp(volume, 0.0f, 4.0f);
  ApplyGroupGain(g);
}

void Mixer::SetGroupMuted(SoundGroup group, bool muted) {
  Group& g = _groups[Index(group)];
  g.muted = muted;
  ApplyGroupGain(g);
}

float Mixer::Limit(float x) {
  const float a = std::fabs(x);
  _limiterEnvelope = std::max(a, _limiterEnvelope * kLimiterRelease);
  const float env = _limiterEnvelope;
  if (env <= kKnee) return x;
  const float room = kCeiling - kKnee;
  const float d = env - kKnee;
  // With an envelope of 0.97, d and room are both 0.37, so bent is 0.6 + 0.185 = 0.785; as d
  // grows, bent nears kCeiling. No sample exceeds the envelope, so none leaves louder than bent.
  const float bent = kKnee + room * d / (d + room);
  return x * (bent / env);
}

// The flag and the slot are read before the reset wipes the voice. An outgoing tune that ends must
// not clear _musicSlot, which by then may name a newer tune.
void Mixer::End(Voice& v) {
  const bool wasMusic = v.music;
  const size_t slot = static_cast<size_t>(&v - _voices.data());
  v = Voice{};
  if (wasMusic && slot == _musicSlot) _musicSlot = SIZE_MAX;
}

void Mixer::Pass(Voice& v, int n) {
  if (v.releasing && v.fade.value <= v.fade.step * static_cast<float>(n)) return End(v);
  v.fade.Advance(n);
  v.position += static_cast<size_t>(n);
  const size_t length = v.buffer->Length();
  if (v.position < length) return;
  if (!v.buffer->loop) return End(v);
  // A short loop may go round several times: length 100, position 90 and 256 samples give 346, so
  // 46. The length is above 0, as Play and PlayMusic turn empty buffers away.
  v.position %= length;
}

void Mixer::Mix(float* out, int count) {
  float group[kSoundGroupCount][kBlock];
  float clock[kBlock];
  float duck[kBlock];
  for (int start = 0; start < count; start += kBlock) {
    const int n = std::min(kBlock, count - start);
    float* dst = out + start;
    for (int i = 0; i < n; ++i) {
      // Voices share these ramps, so their values are computed once per block; a Next per voice
      // would move them too fast.
      for (int g = 0; g < kSoundGroupCount; ++g) group[g][i] = _groups[g].gain.Next();
      clock[i] = _clock.Next();
      duck[i] = _duck.Next();
      dst[i] = 0;
    }
    // True only when the whole block is silent for these voices; the block in which the clock
    // fades down is still played.
    const bool clockStopped = _clock.value <= 0 && _clock.target <= 0 && clock[0] <= 0;
    for (Voice& v : _voices) {
      if (!v.buffer) continue;
      const bool held = v.options.followsGameClock && !v.music;
      if (held && clockStopped) continue;  // holds its place, silent, until the clock goes on
      if (v.buffer->Silent()) {
        Pass(v, n);
        continue;
      }
      const std::vector<float>& s = v.buffer->samples;
      const float* g = group[Index(v.options.group)];
      for (int i = 0; i < n; ++i) {
        float gain = v.fade.Next() * v.options.volume * g[i];
        if (held) gain *= clock[i];
        if (v.music) gain *= duck[i];
        dst[i] += s[v.position] * gain;
        if (++v.position >= s.size()) {
          if (!v.buffer->loop) {
            // Marks the voice as faded out so that it ends after the loop; ending it here could
            // free the samples that s refers to.
            v.fade.value = 0;
            v.releasing = true;
            break;
          }
          v.position = 0;
        }
        if (v.releasing && v.fade.value <= 0) break;
      }
      if (v.releasing && v.fade.value <= 0) End(v);
    }
    for (int i = 0; i < n; ++i) dst[i] = Limit(dst[i] * _master.Next());
  }
}

void Mixer::Skip(int count) {
  // In the same blocks as Mix, so that the world's sounds hold at the same moments.
  for (int start = 0; start < count; start += kBlock) {
    const int n = std::min(kBlock, count - start);
    // The clock decides which voices hold, so it moves sample by sample while it ramps, as in Mix:
    // Advance's rounding could end a fade a block earlier or later.
    float first = _clock.value;
    if (_clock.value != _clock.target) {
      first = _clock.Next();
      for (int i = 1; i < n; ++i) _clock.Next();
    }
    const bool clockStopped = _clock.value <= 0 && _clock.target <= 0 && first <= 0;
    for (Group& g : _groups) g.gain.Advance(n);
    _duck.Advance(n);
    _master.Advance(n);
    for (Voice& v : _voices)
      if (v.buffer && !(clockStopped && v.options.followsGameClock && !v.music)) Pass(v, n);
  }
}

}  // namespace engine
