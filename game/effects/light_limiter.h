#pragma once
// LightLimiter: what the colour theme writes, on its way to the screen. Passing through (the
// default) every write lands at once, exactly as written. Limiting (the "reduce flashing"
// setting), a write that would change what shows waits while the last change it let through is
// less than kMinInterval old; then every colour and light still waiting lands together with
// its latest value (flush). So the theme's materials and lights change on at most three frames
// in any second. A write of what already shows cancels what waited for that target.
#include <vector>

#include "engine/core/color.h"

namespace kelvora {

class Material;
class Object;

class LightLimiter {
 public:
  static constexpr double kMinInterval = 0.34;  // seconds of real time: 3 x 0.34 > 1 s

  bool limiting() const { return limiting_; }
  // Turning it off lands whatever waits at once.
  void setLimiting(bool on);

  void paint(Material* material, Color color);  // the main colour
  void glow(Material* material, Color color);   // the emission
  void show(Object* object, bool shown);
  // Lands what waits once the interval since the last change is up; `now` in seconds of real time.
  void flush(double now);
  bool waiting() const { return !waiting_.empty(); }

 private:
  enum class Kind { Paint, Glow, Show };
  struct Change {
    Kind kind;
    void* target;
    Color color;
    bool shown;
  };
  void write(const Change& change);
  static bool showing(const Change& change);
  static void apply(const Change& change);

  bool limiting_ = false;
  double last_ = -1e9;  // when a change last landed
  std::vector<Change> waiting_;
};

}  // namespace kelvora
