/*
 * Shows one song container at a time and fits the scroll content to it. Lighting a tab and showing
 * a container are separate: SetProperties touches only highlights and the category operations only
 * containers, so a tab press needs both.
 */
#include "game/menus/musicselection.h"

#include "engine/core/engine.h"
#include "engine/ui/ui_rect.h"
#include "game/state/scene_calls.h"

namespace kelvora {

namespace {

constexpr float kContentWidth = 720;
constexpr float kExtraHeight = 602;  // added to the shown container's height

void highlight(Object* tab, bool on) {
  // The count is checked first because a tab without children has no highlight to fetch.
  if (tab && tab->childCount() > 0) setShown(tab->child(0), on);
}

}  // namespace

void musicselection::bindOperations(Bindings<musicselection>& b) {
  b.op("SetProperties", &musicselection::SetProperties)
      .op("All", &musicselection::All)
      .op("Popular", &musicselection::Popular)
      .op("Pop", &musicselection::Pop)
      .op("Edm", &musicselection::Edm)
      .op("Rock", &musicselection::Rock)
      .op("Christmas", &musicselection::Christmas);
}

// Only the tab is lit here; which container shows at the start is left to the scene.
void musicselection::onFirstFrame() { SetProperties(0); }

void musicselection::SetProperties(int buttonNumber) {
  for (size_t i = 0; i < songsButtons.size(); ++i) {
    const bool on = static_cast<int>(i) == buttonNumber;
    highlight(songsButtons[i], on);
    if (i < songsButtons2.size()) highlight(songsButtons2[i], on);
  }
}

void musicselection::showOnly(Object* container) {
  for (Object* c : {all, popular, pop, edm, rock, christmas})
    if (c != container) setShown(c, false);
  setShown(container, true);
  UiRect* content = parentObject ? parentObject->get<UiRect>() : nullptr;
  UiRect* own = container ? container->get<UiRect>() : nullptr;
  // A container 1000 high gives a content size of 720 by 1602. One without a rect counts as height
  // 0, which leaves 602.
  if (content) content->size = {kContentWidth, (own ? own->layoutRect().height() : 0.0f) + kExtraHeight};
}

void musicselection::All() { showOnly(all); }
void musicselection::Popular() { showOnly(popular); }
void musicselection::Pop() { showOnly(pop); }
void musicselection::Edm() { showOnly(edm); }
void musicselection::Rock() { showOnly(rock); }
void musicselection::Christmas() { showOnly(christmas); }

}  // namespace kelvora
