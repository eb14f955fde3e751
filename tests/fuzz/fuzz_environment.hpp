#pragma once
// What every fuzz target runs in: one headless engine for the whole process, with a data folder
// and a small content folder of its own below the temporary folder, and a log capture that the
// targets clear and read for each input.
#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"

namespace fuzzing {

struct Environment {
  std::string dataDir;     // the engine's data folder
  std::string contentDir;  // the engine's content folder: a few templates and a resources database
  engine::Engine* engine = nullptr;
  engine::LogCapture* log = nullptr;

  // Errors logged since the log was last cleared.
  int Errors() const { return log->Count(engine::LogLevel::Error); }
  std::string FirstError() const;
};

// Made on first use; lives until the process ends.
Environment& Env();

std::string Text(const uint8_t* data, size_t size);

}  // namespace fuzzing
