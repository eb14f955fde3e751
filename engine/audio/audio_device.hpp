#pragma once
// The sound card, through SDL2's audio device: mono 16-bit at kAudioSampleRate (SDL converts to
// what the hardware wants). Its callback, on SDL's audio thread, only reads the SampleRing: it
// never blocks, locks or allocates. Plain SDL2 audio, so the browser build's SDL2 serves as well.
#include <cstdint>
#include <string>

namespace engine {

class SampleRing;

class AudioDevice {
 public:
  AudioDevice() = default;
  ~AudioDevice() { Close(); }
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // Opens the default output, reading from `ring` (which must outlive the device). False, with
  // SDL's reason in `why`, when there is none (no sound card, no audio server).
  bool Open(SampleRing& ring, std::string& why);
  void Close();
  bool IsOpen() const { return _device != 0; }
  // Samples the device asks for at a time.
  int BufferSamples() const { return _bufferSamples; }

 private:
  uint32_t _device = 0;
  int _bufferSamples = 0;
  bool _subsystem = false;
};

}  // namespace engine
