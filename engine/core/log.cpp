/*
 * Turns each log call into one entry, prints it to standard output while the console is on, then
 * hands it to the sinks in the order they were added. The sink list and the console switch are
 * process-wide. LogCapture is itself a sink: it registers when built, gathers entries while it
 * lives, then unregisters and puts the switch back.
 */
#include "engine/core/log.hpp"

#include <cstdio>
#include <utility>

namespace engine {
namespace {
struct SinkSlot {
  int id;
  Log::Sink sink;
};
std::vector<SinkSlot>& Sinks() {
  static std::vector<SinkSlot> sinks;
  return sinks;
}
int g_nextSink = 1;
bool g_console = true;
const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "[info] ";
    case LogLevel::Warning: return "[warning] ";
    case LogLevel::Error: return "[error] ";
  }
  return "";
}
}  // namespace

void Log::Write(LogLevel level, std::string_view message, const Object* context) {
  LogEntry entry{level, std::string(message), context};
  if (g_console) {
    std::fprintf(stdout, "%s%s\n", Prefix(level), entry.message.c_str());
    std::fflush(stdout);
  }
  // Copy: a sink may remove itself.
  auto sinks = Sinks();
  // A sink added during this loop first hears the next line; one removed during it still gets this
  // one.
  for (auto& s : sinks) s.sink(entry);
}

void Log::Info(std::string_view m, const Object* c) { Write(LogLevel::Info, m, c); }
void Log::Warning(std::string_view m, const Object* c) { Write(LogLevel::Warning, m, c); }
void Log::Error(std::string_view m, const Object* c) { Write(LogLevel::Error, m, c); }

int Log::AddSink(Sink sink) {
  // Ids count up and are not handed out again after a removal, so a stale id cannot remove a later
  // sink.
  int id = g_nextSink++;
  Sinks().push_back({id, std::move(sink)});
  return id;
}

void Log::RemoveSink(int id) {
  auto& s = Sinks();
  for (size_t i = 0; i < s.size(); ++i)
    if (s[i].id == id) {
      s.erase(s.begin() + static_cast<long>(i));
      return;
    }
}

void Log::SetConsoleEnabled(bool enabled) { g_console = enabled; }
bool Log::ConsoleEnabled() { return g_console; }

// With arguments "a" and "b", "{1} of {2}{x}" gives "b of {2}{x}": an index past the end, empty
// braces or non-digits stay as written. Inserted text is not scanned again, so braces inside an
// argument are kept.
std::string Format(std::string_view pattern, const std::vector<std::string>& args) {
  std::string out;
  out.reserve(pattern.size());
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '{') {
      size_t close = pattern.find('}', i);
      if (close != std::string_view::npos && close > i + 1) {
        bool digits = true;
        size_t index = 0;
        for (size_t k = i + 1; k < close; ++k) {
          if (pattern[k] < '0' || pattern[k] > '9') { digits = false; break; }
          index = index * 10 + static_cast<size_t>(pattern[k] - '0');
        }
        if (digits && index < args.size()) {
          out += args[index];
          i = close;
          continue;
        }
      }
    }
    out += pattern[i];
  }
  return out;
}

LogCapture::LogCapture(bool silenceConsole) : _consoleWas(Log::ConsoleEnabled()) {
  if (silenceConsole) Log::SetConsoleEnabled(false);
  // The context is dropped because the entry outlives the sink call. The lambda holds this, so the
  // destructor has to unregister it.
  _sink = Log::AddSink([this](const LogEntry& e) { _entries.push_back({e.level, e.message, nullptr}); });
}

LogCapture::~LogCapture() {
  Log::RemoveSink(_sink);
  Log::SetConsoleEnabled(_consoleWas);
}

std::vector<std::string> LogCapture::Messages(LogLevel level) const {
  std::vector<std::string> r;
  for (auto& e : _entries)
    if (e.level == level) r.push_back(e.message);
  return r;
}

bool LogCapture::Contains(std::string_view text) const {
  for (auto& e : _entries)
    if (e.message.find(text) != std::string::npos) return true;
  return false;
}

int LogCapture::Count(LogLevel level) const {
  int n = 0;
  for (auto& e : _entries) n += e.level == level;
  return n;
}

}  // namespace engine
