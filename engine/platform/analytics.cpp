/*
 * Turns progression and design events into single JSON lines, logs them and appends them to a
 * local file. Both event calls end in Record, which opens and closes the file for each event. One
 * process-wide flag gates this: until Initialize, and again after Shutdown, events are dropped
 * with a warning, not queued.
 */
#include "engine/platform/analytics.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/core/float_text.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/data_folder.hpp"
#include "engine/platform/wall_clock.hpp"
#include "engine/reflect/json_text.hpp"

namespace engine {
namespace {

bool g_initialized = false;

const char* KindOf(Analytics::ProgressionStatus status) {
  switch (status) {
    case Analytics::ProgressionStatus::Start: return "progression_start";
    case Analytics::ProgressionStatus::Complete: return "progression_complete";
  }
  return "progression";
}

bool EndsWithNewlineOrEmpty(int fd) {
  off_t size = ::lseek(fd, 0, SEEK_END);
  // A failed seek counts as empty, so no separator is added.
  if (size <= 0) return true;
  char last = '\n';
  return ::pread(fd, &last, 1, size - 1) != 1 || last == '\n';
}

bool AppendLine(const std::string& path, std::string line) {
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  // A last line cut short by an earlier partial write is closed off first, so it cannot run into
  // this event. Reading that last byte is why the file is opened O_RDWR.
  if (!EndsWithNewlineOrEmpty(fd)) line.insert(line.begin(), '\n');
  line += '\n';
  const ssize_t written = ::write(fd, line.data(), line.size());
  const bool closed = ::close(fd) == 0;
  // A short write counts as failure too.
  return closed && written == static_cast<ssize_t>(line.size());
}

void Record(const char* kind, const std::vector<std::string>& labels, nlohmann::ordered_json value) {
  nlohmann::ordered_json event = nlohmann::ordered_json::object();
  event["time"] = WallClock::Now();
  event["kind"] = kind;
  event["labels"] = labels;
  event["value"] = std::move(value);
  // Names come from code and content; one that is not valid UTF-8 is written with the bad bytes
  // replaced rather than stopping the game over a report.
  const std::string line = DumpJsonLenient(event);
  if (!g_initialized) {
    Log::Warning("Analytics: not initialised, event dropped: " + line);
    return;
  }
  Log::Info("Analytics: " + line);
  const std::string path = DataFolder::PathOf(Analytics::kFileName);
  if (!AppendLine(path, line)) Log::Error("Analytics: cannot write " + path);
}

}  // namespace

void Analytics::Initialize() { g_initialized = true; }
void Analytics::Shutdown() { g_initialized = false; }
bool Analytics::IsInitialized() { return g_initialized; }

void Analytics::ProgressionEvent(ProgressionStatus status, const std::vector<std::string>& labels,
                                 std::optional<int> score) {
  // Without a score the value is JSON null, which keeps it distinct from a score of 0.
  Record(KindOf(status), labels, score ? nlohmann::ordered_json(*score) : nlohmann::ordered_json());
}

void Analytics::DesignEvent(const std::string& eventName, float value) {
  // Passed directly, the float would widen to double and 0.1f would print as 0.10000000149011612.
  Record("design", {eventName}, nlohmann::ordered_json(ShortestDecimal(value)));
}

}  // namespace engine
