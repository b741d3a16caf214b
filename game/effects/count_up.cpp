#include "game/effects/count_up.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "engine/core/engine.h"
#include "engine/ui/text.h"

namespace kelvora {

namespace {

// The whole number a text shows; 0 when it shows none.
int numberIn(const Text& t) {
  int value = 0;
  const std::string& s = t.text;
  std::from_chars(s.data(), s.data() + s.size(), value);
  return value;
}

}  // namespace

void CountUp::onEnable() {
  shown_ = 0;
  written_ = -1;
  onFrame();
}

void CountUp::onFrame() {
  Text* own = object().get<Text>();
  if (!own || !source) return;
  const float target = static_cast<float>(numberIn(*source));
  if (shown_ >= target) {
    shown_ = target;
  } else {
    // Eased towards the target, never slower than leastRate.
    const float dt = static_cast<float>(engine().time().unscaledDeltaTime());
    const float rate = std::max(leastRate, (target - shown_) / std::max(seconds, 1e-3f) * 2.0f);
    shown_ = std::min(target, shown_ + rate * dt);
  }
  const int whole = static_cast<int>(shown_);
  if (whole == written_) return;
  written_ = whole;
  own->text = std::to_string(whole);
}

}  // namespace kelvora
