#pragma once
// What the fuzz targets share: a failed invariant aborts with its line, which libFuzzer records
// as a crash with the input that caused it.
#include <cstdio>
#include <cstdlib>
#include <string>

namespace kelvora::fuzz {

inline void require(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "fuzz invariant broken: %s\n", what);
  std::abort();
}

// One printable line: no byte below 0x20 and no DEL.
inline bool oneLine(const std::string& text) {
  for (unsigned char c : text)
    if (c < 0x20 || c == 0x7f) return false;
  return true;
}

}  // namespace kelvora::fuzz
