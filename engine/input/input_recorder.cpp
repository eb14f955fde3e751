#include "engine/input/input_recorder.hpp"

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

void InputRecorder::Add(const InputEvent& event, uint64_t frame) {
  _text += InputScript::Format(event, frame);
  _text += '\n';
  _endsWithQuit = event.kind == InputEventKind::Quit;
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
  _saved = true;
  return true;
}

}  // namespace engine
