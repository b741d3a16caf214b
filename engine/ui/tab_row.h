#pragma once
// TabRow: a row of tab buttons that the gamepad's shoulder buttons step through (UiFocusSystem):
// the right shoulder presses the tab after the current one, the left the one before, round the
// ends. The current tab is the one clicked last, by pointer, code or focus alike; the first
// until one is.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace kelvora {

class Button;

class TabRow : public Component {
  KELVORA_COMPONENT(TabRow)

 public:
  // Adds the next tab, left to right; its clicks make it the current tab.
  void addTab(Button& tab);
  int tabCount() const { return static_cast<int>(tabs_.size()); }
  int current() const { return current_; }
  // The tab `steps` away from the current one, round the ends; null when it is gone.
  Button* tabAfter(int steps) const;

 private:
  std::vector<ObjectRef> tabs_;
  int current_ = 0;
};

}  // namespace kelvora
