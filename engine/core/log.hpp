#pragma once
// Log with three levels. Lines go to every sink; tests install a capture to read them back.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Object;

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
  LogLevel level;
  std::string message;
  const Object* context;  // may be null; valid only during the sink call
};

class Log {
 public:
  using Sink = std::function<void(const LogEntry&)>;

  static void Info(std::string_view message, const Object* context = nullptr);
  static void Warning(std::string_view message, const Object* context = nullptr);
  static void Error(std::string_view message, const Object* context = nullptr);
  static void Write(LogLevel level, std::string_view message, const Object* context = nullptr);

  // Returns an id for RemoveSink.
  static int AddSink(Sink sink);
  static void RemoveSink(int id);
  // The console sink prints to standard output (errors to standard error too); on by default.
  static void SetConsoleEnabled(bool enabled);
  static bool ConsoleEnabled();
};

// Replaces {0}, {1}, ... with the arguments in order.
std::string Format(std::string_view pattern, const std::vector<std::string>& args);

// Collects log lines while it lives; tests read them back.
class LogCapture {
 public:
  explicit LogCapture(bool silenceConsole = true);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogEntry>& Entries() const { return _entries; }
  std::vector<std::string> Messages(LogLevel level) const;
  bool Contains(std::string_view text) const;  // any level, substring
  int Count(LogLevel level) const;
  void Clear() { _entries.clear(); }

 private:
  std::vector<LogEntry> _entries;
  int _sink;
  bool _consoleWas;
};

}  // namespace engine
