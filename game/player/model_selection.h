#pragma once
// ModelSelection: a carousel over the children of its own object (one model each), stepped by
// the previous and next buttons; the buttons' interactable states keep the index in range.
// It shows whether the model is owned: "characterPurchased" followed by currentModel holds 1
// (the shop writes it when it grants a character); model 0 always counts as owned. Note that
// the ownership read uses currentModel, which only ChangeModel moves, while SelectModel shows
// the model it is given: call SelectModel directly only where the two agree.
#include "engine/core/component.h"
#include "engine/core/operations.h"

namespace kelvora {

class Button;
class Text;

class ModelSelection : public Component {
  KELVORA_COMPONENT(ModelSelection)

 public:
  static inline int modelNumber = 0;  // the index last passed to SelectModel (process-wide)

  // --- set in the scene ---
  Button* previous = nullptr;
  Button* next = nullptr;
  Button* select = nullptr;
  Object* select_1 = nullptr;  // a panel that Shop_1 hides
  int currentModel = 0;        // the model on display
  Text* modelPrice = nullptr;  // "Purchased" for an owned model
  Text* totalCoins = nullptr;  // the saved "Coins"
  Object* playButton = nullptr;
  Object* shopButton = nullptr;
  Object* lack = nullptr;

  void onCreate() override;
  void onFrame() override;

  void SelectModel(int index);
  void ChangeModel(int change);
  void Shop_1();

  static void bindOperations(Bindings<ModelSelection>& b);
};

}  // namespace kelvora
