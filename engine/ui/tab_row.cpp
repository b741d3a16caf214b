#include "engine/ui/tab_row.h"

#include "engine/ui/button.h"

namespace kelvora {

void TabRow::addTab(Button& tab) {
  const int index = static_cast<int>(tabs_.size());
  tabs_.emplace_back(&tab.object());
  // The row is held by handle: a tab may outlive it.
  tab.addListener([row = ObjectRef(&object()), index] {
    if (Object* o = row.get())
      if (TabRow* r = o->get<TabRow>()) r->current_ = index;
  });
}

Button* TabRow::tabAfter(int steps) const {
  const int n = tabCount();
  if (n == 0) return nullptr;
  const int i = ((current_ + steps) % n + n) % n;
  Object* o = tabs_[static_cast<size_t>(i)].get();
  return o ? o->get<Button>() : nullptr;
}

}  // namespace kelvora
