#pragma once
// A recording of a run's input: every event the input module receives, from the devices, an
// input script or a program feeding it (a bot), as input-script lines with the frame it applied
// in, in the order it applied. Written as one file at the end of the run (replaced atomically),
// so the file is either the whole recording or not there. Meanwhile each frame's lines are also
// appended to "<path>.partial", which a crash or a kill leaves behind for replaying what led to
// it; saving removes it.
#include <cstdint>
#include <string>

#include "engine/input/input_event.hpp"

namespace engine {

class InputRecorder {
 public:
  // `note` (may be empty) heads the file as comment lines: how to replay it, say.
  explicit InputRecorder(std::string path, const std::string& note = {});
  ~InputRecorder();
  InputRecorder(const InputRecorder&) = delete;
  InputRecorder& operator=(const InputRecorder&) = delete;

  void Add(const InputEvent& event, uint64_t frame);
  // Appends the lines added since the last call to the partial file.
  void Flush();
  // Ends the recording with a quit after `lastFrame` (unless it ends with one already), so a
  // replay stops where the run stopped, then writes the file. False with the reason on failure.
  bool Save(uint64_t lastFrame, std::string& error);
  bool Saved() const { return _saved; }
  const std::string& Path() const { return _path; }
  const std::string& Text() const { return _text; }

 private:
  std::string _path;
  std::string _text;
  size_t _flushed = 0;  // bytes of _text in the partial file
  int _partial = -1;
  bool _endsWithQuit = false;
  bool _saved = false;
};

}  // namespace engine
