#pragma once
// The handoff between the game's thread and the audio device's callback: a ring of 16-bit samples
// with one writer and one reader, lock-free. Neither side ever blocks or allocates; the memory is
// taken once, at construction. The reader finds at most what was written and gets silence for
// the rest, faded from the last sample so that running dry does not click.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace engine {

class SampleRing {
 public:
  // Room for at least `capacity` samples (rounded up to a power of two).
  explicit SampleRing(size_t capacity) {
    size_t size = 1;
    while (size < capacity) size <<= 1;
    _mask = size - 1;
    _data = std::make_unique<int16_t[]>(size);
  }

  size_t Capacity() const { return _mask + 1; }
  // Samples written and not yet read; either side may ask.
  size_t Available() const {
    return _write.load(std::memory_order_acquire) - _read.load(std::memory_order_acquire);
  }

  // Writer side: appends as many as fit; returns how many did.
  size_t Write(const int16_t* samples, size_t count) {
    const size_t w = _write.load(std::memory_order_relaxed);
    const size_t r = _read.load(std::memory_order_acquire);
    const size_t room = Capacity() - (w - r);
    const size_t n = count < room ? count : room;
    for (size_t i = 0; i < n; ++i) _data[(w + i) & _mask] = samples[i];
    _write.store(w + n, std::memory_order_release);
    return n;
  }

  // Reader side (the device callback): fills all of `out`; returns how many were real samples.
  size_t Read(int16_t* out, size_t count) {
    const size_t r = _read.load(std::memory_order_relaxed);
    const size_t w = _write.load(std::memory_order_acquire);
    const size_t have = w - r;
    const size_t n = count < have ? count : have;
    for (size_t i = 0; i < n; ++i) out[i] = _data[(r + i) & _mask];
    _read.store(r + n, std::memory_order_release);
    if (n < count) {
      // Ran dry: from the last sample down to silence over a few milliseconds.
      int32_t last = n > 0 ? out[n - 1] : _lastRead;
      for (size_t i = n; i < count; ++i) {
        last = last * 15 / 16;
        out[i] = static_cast<int16_t>(last);
      }
      _lastRead = 0;
    } else {
      _lastRead = out[count - 1];
    }
    return n;
  }

 private:
  std::unique_ptr<int16_t[]> _data;
  size_t _mask = 0;
  std::atomic<size_t> _write{0};
  std::atomic<size_t> _read{0};
  int16_t _lastRead = 0;  // reader's own
};

}  // namespace engine
