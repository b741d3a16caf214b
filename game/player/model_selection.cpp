/*
 * Shows one child model at a time and sets the shop, play and select controls by whether that
 * model is owned. ChangeModel and onCreate both go through SelectModel, which does all the
 * switching, while onFrame only refreshes the coin text.
 */
#include "game/player/model_selection.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/prefs/prefs_store.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/state/keys.h"
#include "game/state/scene_calls.h"

namespace kelvora {

namespace {

void setInteractable(Button* b, bool on) {
  if (b) b->interactable = on;
}

}  // namespace

void ModelSelection::bindOperations(Bindings<ModelSelection>& b) {
  b.op("SelectModel", &ModelSelection::SelectModel)
      .op("ChangeModel", &ModelSelection::ChangeModel)
      .op("Shop_1", &ModelSelection::Shop_1);
}

void ModelSelection::onCreate() { SelectModel(0); }

void ModelSelection::onFrame() {
  if (totalCoins) totalCoins->text = std::to_string(prefsOf(engine()).getInt(keys::Coins));
}

// currentModel has to move before the call, because SelectModel reads ownership by currentModel
// and not by its argument.
void ModelSelection::ChangeModel(int change) {
  currentModel += change;
  SelectModel(currentModel);
}

void ModelSelection::Shop_1() { setShown(select_1, false); }

void ModelSelection::SelectModel(int index) {
  modelNumber = index;
  const int count = static_cast<int>(object().childCount());
  setInteractable(previous, index != 0);
  // With 3 children the last index is 2, so next goes dead there, as previous does at 0.
  setInteractable(next, index != count - 1);
  for (int i = 0; i < count; ++i) setShown(object().child(static_cast<size_t>(i)), i == index);

  const bool owned = prefsOf(engine()).getInt(keys::indexed(keys::characterPurchased, currentModel)) == 1;
  // Model 0 needs no saved purchase.
  if (owned || index == 0) {
    setShown(playButton, true);
    setShown(lack, false);
    setShown(shopButton, false);
    if (modelPrice) modelPrice->text = "Purchased";
    setInteractable(select, true);
  } else {
    setShown(shopButton, true);
    setShown(lack, true);
    setShown(playButton, false);
    setInteractable(select, false);
  }
}

}  // namespace kelvora
