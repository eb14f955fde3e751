/*
 * Builds the recording as text in memory: each added event becomes a line of `_text`, and
 * `_flushed` marks how much of that text has reached the partial file. Flush sends only the part
 * past that mark, while Save writes the whole text from memory, so the final file does not depend
 * on the partial one.
 */
#include "engine/input/input_recorder.hpp"

#include <fcntl.h>
#include <unistd.h>

#include "engine/input/input_script.hpp"
#include "engine/platform/files.hpp"

namespace engine {

InputRecorder::InputRecorder(std::string path, const std::string& note) : _path(std::move(path)) {
  size_t start = 0;
  while (start < note.size()) {
    size_t end = note.find('\n', start);
    if (end == std::string::npos) end = note.size();
    _text += "# " + note.substr(start, end - start) + "\n";
    start = end + 1;
  }
}

InputRecorder::~InputRecorder() {
  if (_partial >= 0) ::close(_partial);
}

void InputRecorder::Add(const InputEvent& event, uint64_t frame) {
  _text += InputScript::Format(event, frame);
  _text += '\n';
  _endsWithQuit = event.kind == InputEventKind::Quit;
}

void InputRecorder::Flush() {
  if (_saved || _flushed == _text.size()) return;
  if (_partial < 0) {
    _partial = ::open((_path + ".partial").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
    if (_partial < 0) return;  // only the safety net is lost; the recording is still written at the end
  }
  while (_flushed < _text.size()) {
    const ssize_t n = ::write(_partial, _text.data() + _flushed, _text.size() - _flushed);
    // A failed write leaves `_flushed` after the last byte that went out, so the next Flush
    // resumes there.
    if (n <= 0) return;
    _flushed += static_cast<size_t>(n);
  }
}

bool InputRecorder::Save(uint64_t lastFrame, std::string& error) {
  if (!_endsWithQuit && lastFrame > 0) {
    InputEvent quit;
    quit.kind = InputEventKind::Quit;
    Add(quit, lastFrame);
  }
  if (!Files::WriteAllAtomic(_path, _text)) {
    error = "the recording " + _path + " cannot be written";
    return false;
  }
  // From here on Flush does nothing, so the partial file removed below is not created again.
  _saved = true;
  if (_partial >= 0) {
    ::close(_partial);
    _partial = -1;
    Files::Remove(_path + ".partial");
  }
  return true;
}

}  // namespace engine
