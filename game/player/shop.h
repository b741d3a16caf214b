#pragma once
// Shop: the character shop. Each character has a price label, a buy button (diamonds) and a
// select button; the one being looked at (currentModel) is what buying, the video unlock and
// choosing act on. Character 0 is free; character n is owned while "PurchasedCharacter"+n
// holds n. Granting ownership also writes 1 to "characterPurchased"+n, the key the model
// carousel (ModelSelection) reads, so the two never disagree. The choice is stored in
// "SelectedPlayer"; the runner of the next level reads it.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/operations.h"

namespace kelvora {

class Text;

class Shop : public Component {
  KELVORA_COMPONENT(Shop)

 public:
  // --- set in the scene, one entry per character index ---
  std::vector<Object*> Characters;   // preview models
  std::vector<Object*> _Diamondbtn;  // buy with diamonds
  std::vector<Object*> _selectBtn;   // select
  std::vector<int> CharacterPrice;   // diamonds
  std::vector<Text*> Price;          // price labels
  int currentModel = 0;              // the character being looked at
  Object* Not_Enoughtext = nullptr;  // not-enough-diamonds message (tween animation on it)

  void onFirstFrame() override;

  void SelectCharacter(int index);
  void CharacterPurchased();
  void UNLOCK_CHARACTER_ON_VIDEO();
  void VideoCharacter_Unlock();
  void StartLevel();
  void CharacterPrices();
  void purchased__CharacterAtStart();

  static void bindOperations(Bindings<Shop>& b);

 private:
  // Hides the buy button, shows the select button and stores the ownership of currentModel.
  void grantCurrent();
};

}  // namespace kelvora
