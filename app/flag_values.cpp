/*
 * Reads flag values by screening the characters before trusting a conversion, so a text is taken
 * whole or refused. wholeFlag does its own digit arithmetic, realFlag hands screened text to
 * strtod, and sizeFlag splits at the x and uses wholeFlag for both sides. Refusals go through
 * fail(), which throws.
 */
#include "app/flag_values.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/printable_text.h"

namespace kelvora::app {

namespace {

[[noreturn]] void fail(std::string_view flag, std::string_view needs, std::string_view text) {
  throw FlagError(std::string(flag) + " needs " + std::string(needs) + ", not '" + printableText(text) + "'");
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string plainNumber(double value) {
  char buf[64];
  // Whole numbers this small are exact in a double. 1234567 prints in full, where %.6g would give
  // 1.23457e+06.
  if (value == std::floor(value) && std::fabs(value) < 1e15) std::snprintf(buf, sizeof buf, "%.0f", value);
  else std::snprintf(buf, sizeof buf, "%.6g", value);
  return buf;
}

uint64_t wholeFlag(std::string_view flag, std::string_view text, uint64_t min, uint64_t max) {
  const std::string needs = "a whole number from " + std::to_string(min) + " to " + std::to_string(max);
  // 2^64 - 1 has 20 digits. Leading zeros count towards the length too.
  if (text.empty() || text.size() > 20) fail(flag, needs, text);
  uint64_t value = 0;
  for (char c : text) {
    if (!isDigit(c)) fail(flag, needs, text);
    const uint64_t digit = static_cast<uint64_t>(c - '0');
    // Tested before multiplying, because unsigned overflow would wrap unnoticed. After
    // 1844674407370955161 a digit 5 passes and gives the maximum; a 6 is refused.
    if (value > (UINT64_MAX - digit) / 10) fail(flag, needs, text);  // beyond 2^64 - 1
    value = value * 10 + digit;
  }
  if (value < min || value > max) fail(flag, needs, text);
  return value;
}

double realFlag(std::string_view flag, std::string_view text, double min, double max) {
  const std::string needs = "a number from " + plainNumber(min) + " to " + plainNumber(max);
  // Only what a decimal number is made of: strtod alone would take blanks, hex, "nan", "inf".
  bool digits = false;
  for (char c : text) {
    digits = digits || isDigit(c);
    if (!isDigit(c) && c != '.' && c != '-' && c != '+' && c != 'e' && c != 'E') fail(flag, needs, text);
  }
  if (!digits || text.size() > 64) fail(flag, needs, text);
  // strtod needs a terminating null, which a string_view does not promise.
  const std::string copy(text);
  char* end = nullptr;
  errno = 0;
  const double value = std::strtod(copy.c_str(), &end);
  // "1.2.3" passes the character screen, but strtod stops after "1.2", so the end differs. "1e999"
  // sets ERANGE.
  if (end != copy.c_str() + copy.size() || errno == ERANGE || !std::isfinite(value)) fail(flag, needs, text);
  if (value < min || value > max) fail(flag, needs, text);
  return value;
}

void sizeFlag(std::string_view flag, std::string_view text, int max, int& width, int& height) {
  const std::string needs = "WxH with both sides from 1 to " + std::to_string(max) + ", e.g. 450x800";
  const size_t x = text.find('x');
  if (x == std::string_view::npos) fail(flag, needs, text);
  try {
    width = static_cast<int>(wholeFlag(flag, text.substr(0, x), 1, max));
    height = static_cast<int>(wholeFlag(flag, text.substr(x + 1), 1, max));
  } catch (const FlagError&) {
    // Reports the whole WxH text in place of wholeFlag's message about one side.
    fail(flag, needs, text);
  }
}

}  // namespace kelvora::app
