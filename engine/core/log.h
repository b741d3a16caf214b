#pragma once
// The engine's log: information, warning and error lines, kept in memory for the headless dump
// (lines since the last dump) and echoed to standard error when echo is on.
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace kelvora {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  static void info(std::string_view text);
  static void warning(std::string_view text);
  static void error(std::string_view text);
  static void write(LogLevel level, std::string_view text);

  // Lines written since the last call, oldest first; the buffer is emptied.
  static std::vector<LogLine> takeLines();
  // Every line is copied to standard error while on (default: on).
  static void setEcho(bool on);

 private:
  static std::mutex mutex_;
  static std::vector<LogLine> lines_;
  static bool echo_;
};

}  // namespace kelvora
