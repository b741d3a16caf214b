/*
 * Runs the character shop's labels, buttons and purchases. The first frame fills in the prices and
 * sets the buy and select buttons from the stored ownership. After that SelectCharacter moves
 * currentModel, and the diamond purchase, the video unlock and StartLevel act on that index. Both
 * ways of paying end in grantCurrent, which changes the buttons and the stored keys together.
 */
#include "game/player/shop.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/prefs/prefs_store.h"
#include "engine/ui/text.h"
#include "game/ads/ads_manager.h"
#include "game/state/keys.h"
#include "game/state/scene_calls.h"

namespace kelvora {

namespace {

template <class T>
T at(const std::vector<T>& list, int index) {
  return index >= 0 && static_cast<size_t>(index) < list.size() ? list[static_cast<size_t>(index)] : T{};
}

}  // namespace

void Shop::bindOperations(Bindings<Shop>& b) {
  b.op("SelectCharacter", &Shop::SelectCharacter)
      .op("CharacterPurchased", &Shop::CharacterPurchased)
      .op("UNLOCK_CHARACTER_ON_VIDEO", &Shop::UNLOCK_CHARACTER_ON_VIDEO)
      .op("VideoCharacter_Unlock", &Shop::VideoCharacter_Unlock)
      .op("StartLevel", &Shop::StartLevel)
      .op("CharacterPrices", &Shop::CharacterPrices)
      .op("purchased__CharacterAtStart", &Shop::purchased__CharacterAtStart);
}

void Shop::onFirstFrame() {
  CharacterPrices();
  purchased__CharacterAtStart();
}

void Shop::CharacterPrices() {
  for (size_t i = 0; i < Price.size(); ++i)
    if (Price[i] && i < CharacterPrice.size()) Price[i]->text = std::to_string(CharacterPrice[i]);
}

void Shop::purchased__CharacterAtStart() {
  PrefsStore& prefs = prefsOf(engine());
  for (size_t i = 0; i < Characters.size(); ++i) {
    const int n = static_cast<int>(i);
    // The key holds the index itself, so character 3 is owned when it reads 3. For character 0
    // that value would look the same as a missing key, so it is owned without a lookup.
    const bool owned = n == 0 || prefs.getInt(keys::indexed(keys::PurchasedCharacter, n)) == n;
    setShown(at(_Diamondbtn, n), !owned);
    setShown(at(_selectBtn, n), owned);
  }
}

void Shop::SelectCharacter(int index) {
  bool found = false;
  for (size_t i = 0; i < Characters.size(); ++i) {
    const bool match = static_cast<int>(i) == index;
    setShown(Characters[i], match);
    found = found || match;
  }
  // An index outside the list hides the previews but keeps the previous currentModel, so buying
  // and choosing still act on that one.
  if (found) currentModel = index;
}

void Shop::CharacterPurchased() {
  // A character without a price entry cannot be bought with diamonds; the bound also protects the
  // read below.
  if (currentModel < 0 || static_cast<size_t>(currentModel) >= CharacterPrice.size()) return;
  const int price = CharacterPrice[static_cast<size_t>(currentModel)];
  PrefsStore& prefs = prefsOf(engine());
  const int balance = prefs.getInt(keys::InGameDiamonds);
  if (balance < price) {
    setShown(Not_Enoughtext, true);
    restartTweenAnimation(Not_Enoughtext);
    return;
  }
  // The balance was compared first, so a price of 500 can take 500 diamonds down to 0 but is
  // refused at 499.
  prefs.addInt(keys::InGameDiamonds, -price);
  grantCurrent();
}

void Shop::UNLOCK_CHARACTER_ON_VIDEO() {
  if (AdsManager* ads = AdsManager::Instance(engine())) ads->WATCH_VIDEO_TO_UNLOCK_CHARACTER();
}

void Shop::VideoCharacter_Unlock() { grantCurrent(); }

void Shop::grantCurrent() {
  setShown(at(_Diamondbtn, currentModel), false);
  setShown(at(_selectBtn, currentModel), true);
  PrefsStore& prefs = prefsOf(engine());
  prefs.setInt(keys::indexed(keys::PurchasedCharacter, currentModel), currentModel);
  prefs.setInt(keys::indexed(keys::characterPurchased, currentModel), 1);
}

void Shop::StartLevel() { prefsOf(engine()).setInt(keys::SelectedPlayer, currentModel); }

}  // namespace kelvora
