/*
 * Funnels every log line through one write, which appends it to a shared buffer and, with echo on,
 * prints it to standard error. One mutex guards the buffer and the echo flag, and it stays held
 * while printing, so lines from different threads do not mix.
 */
#include "engine/core/log.h"

#include <cstdio>

namespace kelvora {

std::mutex Log::mutex_;
std::vector<LogLine> Log::lines_;
bool Log::echo_ = true;

void Log::info(std::string_view text) { write(LogLevel::Info, text); }
void Log::warning(std::string_view text) { write(LogLevel::Warning, text); }
void Log::error(std::string_view text) { write(LogLevel::Error, text); }

void Log::write(LogLevel level, std::string_view text) {
  std::lock_guard lock(mutex_);
  // Keep the buffer bounded when nothing drains it (a long windowed session).
  if (lines_.size() >= 10000) lines_.erase(lines_.begin(), lines_.begin() + 5000);
  lines_.push_back({level, std::string(text)});
  if (echo_) {
    const char* tag = level == LogLevel::Error ? "[error]" : level == LogLevel::Warning ? "[warning]" : "[info]";
    // The precision bounds the print, since a string_view need not end in a null character.
    std::fprintf(stderr, "%s %.*s\n", tag,
                 static_cast<int>(text.size()), text.data());
  }
}

std::vector<LogLine> Log::takeLines() {
  std::lock_guard lock(mutex_);
  std::vector<LogLine> out;
  out.swap(lines_);
  return out;
}

void Log::setEcho(bool on) {
  std::lock_guard lock(mutex_);
  echo_ = on;
}

}  // namespace kelvora
