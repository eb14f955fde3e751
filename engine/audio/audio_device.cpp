/*
 * Connects SDL's audio callback to a SampleRing: Open starts playback from the ring, and Close
 * undoes however much of Open succeeded.
 */
#include "engine/audio/audio_device.hpp"

#include <SDL.h>

#include "engine/audio/audio_format.hpp"
#include "engine/audio/sample_ring.hpp"

namespace engine {
namespace {

void Callback(void* userdata, Uint8* stream, int length) {
  auto* ring = static_cast<SampleRing*>(userdata);
  // SDL gives the length in bytes, the ring counts samples: 2048 bytes are 1024 samples.
  ring->Read(reinterpret_cast<int16_t*>(stream), static_cast<size_t>(length) / sizeof(int16_t));
}

}  // namespace

bool AudioDevice::Open(SampleRing& ring, std::string& why) {
  Close();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    why = SDL_GetError();
    return false;
  }
  // Recorded at once, so that Close also shuts the subsystem down when opening the device fails.
  _subsystem = true;
  SDL_AudioSpec want{};
  want.freq = kAudioSampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = kAudioChannels;
  want.samples = 1024;
  want.callback = &Callback;
  want.userdata = &ring;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to whatever the hardware takes.
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device == 0) {
    why = SDL_GetError();
    Close();
    return false;
  }
  _device = device;
  _bufferSamples = have.samples;
  // SDL opens devices paused; the callback starts running here.
  SDL_PauseAudioDevice(device, 0);
  return true;
}

void AudioDevice::Close() {
  if (_device != 0) SDL_CloseAudioDevice(_device);
  _device = 0;
  if (_subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  _subsystem = false;
}

}  // namespace engine
