// The character shop in the main menu as the app builds it: a fresh install's faces, buying at
// exactly the price, unlocking by video, the carousel's rules, and the chosen runner in the
// next level.
#include <gtest/gtest.h>

#include "content/scenes/shop_panel.h"
#include "engine/tween/tween_animation.h"
#include "game/ads/ads_manager.h"
#include "game/player/model_selection.h"
#include "game/player/player_controller.h"
#include "game/player/shop.h"
#include "tests/game/menus_fixture.h"

namespace kelvora::testing {
namespace {

// Works the shop page through its own buttons and checks both what is on screen and what lands in
// the stored preferences. The shop and the carousel each keep a current model and an ownership key
// per character, and the tests check that purchases and arrow steps reach both. Starting
// preferences are written first, then openShop() loads the menu and finds the two components, and
// only then can the other helpers and the pointers be used.
constexpr const char* kPanel = "Canvas/ShopPanel/Card/";

class CharacterShop : public MenusFixture {
 protected:
  void openShop() {
    // A negative index means that no scene is running yet, so the fixture has to open one. Tests
    // that call this once per case come through the other branch, which loads the menu again so
    // that it is built from the preferences just written.
    if (engine.scenes().activeIndex() < 0) open(1);
    else engine.scenes().load(1), frames(2);
    frames(1);
    // Looked up on every call, because a reload builds new components and pointers from the
    // previous load must not be used.
    shop = engine.findFirst<Shop>();
    carousel = engine.findFirst<ModelSelection>();
    ASSERT_NE(shop, nullptr);
    ASSERT_NE(carousel, nullptr);
    click("Canvas/Main/BottomBar/Characters");
    ASSERT_TRUE(shown("Canvas/ShopPanel"));
  }
  // Steps the carousel to character `n` with the arrows, as a player would.
  void showCharacter(int n) {
    while (carousel->currentModel < n) click(std::string(kPanel) + "Preview/Next");
    while (carousel->currentModel > n) click(std::string(kPanel) + "Preview/Previous");
  }
  // For example, offer(4, "Buy/Video") gives "Canvas/ShopPanel/Card/Offer4/Buy/Video".
  static std::string offer(int n, const std::string& child) {
    return std::string(kPanel) + "Offer" + std::to_string(n) + "/" + child;
  }
  // The shop stores a bought character's own index, so character 4 is owned when its key holds 4.
  // The carousel's key holds 1 for a purchase instead, so the two cannot be compared with the same
  // value.
  bool owned(int n) const { return prefs.getInt(keys::indexed(keys::PurchasedCharacter, n)) == n; }
  bool interactable(const std::string& path) const { return engine.find(path)->get<Button>()->interactable; }

  Shop* shop = nullptr;
  ModelSelection* carousel = nullptr;
};

TEST_F(CharacterShop, AFreshInstallOffersEveryCharacterButTheFirstForSale) {
  openShop();
  ASSERT_EQ(shop->Characters.size(), 6u);
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    // activeSelf() is the object's own flag and ignores its parents. That is why the buy button of
    // character 1 counts as active here while shown() reports its offer as hidden further down.
    EXPECT_EQ(shop->_selectBtn[i]->activeSelf(), i == 0);
    EXPECT_EQ(shop->_Diamondbtn[i]->activeSelf(), i != 0);
    EXPECT_EQ(shop->Price[i]->text, std::to_string(content::kCharacterPrices[i]));
    EXPECT_EQ(shop->Characters[i]->activeSelf(), i == 0) << "one model on the turntable";
  }
  EXPECT_TRUE(shown(offer(0, "Select")));
  EXPECT_TRUE(shown(offer(0, "Selected"))) << "the free runner is the chosen one";
  EXPECT_FALSE(shown(offer(1, "Buy"))) << "only the offer on display shows";
  // The arrows do not wrap around: the first model has no previous one, just as the last has no
  // next one.
  EXPECT_FALSE(interactable(std::string(kPanel) + "Preview/Previous"));
  EXPECT_TRUE(interactable(std::string(kPanel) + "Preview/Next"));
  EXPECT_TRUE(shown(std::string(kPanel) + "Preview/Owned"));
  EXPECT_EQ(text(std::string(kPanel) + "Preview/Owned/Price"), "Purchased");
  EXPECT_FALSE(shown(std::string(kPanel) + "Preview/Lack"));
}

TEST_F(CharacterShop, BuyingNeedsTheWholePriceAndLeavesWhatIsLeft) {
  struct Case {
    int balance;
    bool buys;
    int after;
  };
  // The price of character 1 is 100: 100 leaves 0, 250 leaves 150, and 99 is one short and stays.
  // The failing case must remain last, because the code after the loop presses Buy again with its
  // balance and its unowned character.
  for (const Case c : {Case{100, true, 0}, Case{250, true, 150}, Case{99, false, 99}}) {
    SCOPED_TRACE(c.balance);
    // Cleared before the balance is written and the shop is opened; otherwise the character bought
    // in one case would already be owned in the next.
    prefs.deleteAll();
    prefs.setInt(keys::InGameDiamonds, c.balance);
    openShop();
    showCharacter(1);
    ASSERT_TRUE(shown(offer(1, "Buy")));
    // This marks a character that is not owned, not a shortage of diamonds: it shows for a balance
    // of 250 as well.
    EXPECT_TRUE(shown(std::string(kPanel) + "Preview/Lack"));
    click(offer(1, "Buy/Diamonds"));
    EXPECT_EQ(balance(), c.after);
    EXPECT_EQ(owned(1), c.buys);
    EXPECT_EQ(prefs.getInt(keys::indexed(keys::characterPurchased, 1)), c.buys ? 1 : 0)
        << "the carousel's key follows the shop's";
    EXPECT_EQ(shown(offer(1, "Select")), c.buys);
    EXPECT_EQ(shown(offer(1, "Buy")), !c.buys);
    EXPECT_EQ(shown(std::string(kPanel) + "Preview/Owned"), c.buys) << "the carousel shows it owned at once";
    EXPECT_EQ(shown("Canvas/ShopPanel/NotEnough"), !c.buys);
  }
  // Too poor: every press replays the message, nothing is stored.
  seconds(3);
  // The message from the loop's last case must be gone first, or the check after the next click
  // would pass without that click doing anything.
  ASSERT_FALSE(shown("Canvas/ShopPanel/NotEnough")) << "the toast put itself away";
  click(offer(1, "Buy/Diamonds"));
  EXPECT_TRUE(shown("Canvas/ShopPanel/NotEnough"));
  EXPECT_TRUE(engine.find("Canvas/ShopPanel/NotEnough")->get<TweenAnimation>()->isPlaying());
  EXPECT_EQ(balance(), 99);
  // Checks for the key itself, since a stored zero would also be a write.
  EXPECT_FALSE(prefs.hasKey(keys::indexed(keys::PurchasedCharacter, 1)));
}

TEST_F(CharacterShop, AVideoUnlocksTheCharacterOnDisplayAndChangesNoDiamonds) {
  prefs.setInt(keys::InGameDiamonds, 7);
  openShop();
  seconds(0.5);  // the networks have their ads
  showCharacter(4);
  // showCharacter() steps until the carousel's index matches; this makes sure that the shop's
  // separate index has followed.
  ASSERT_EQ(shop->currentModel, 4);
  click(offer(4, "Buy/Video"));
  // The reward number is not the character index: character 4 asks for reward 3.
  EXPECT_EQ(AdsManager::Instance(engine)->reward_number, 3);
  ASSERT_TRUE(waitForAd());
  EXPECT_FALSE(owned(4)) << "nothing before the video ends";
  sim.resolve(AdOutcome::Completed);
  frames(2);
  EXPECT_EQ(prefs.getInt(keys::indexed(keys::PurchasedCharacter, 4)), 4);
  EXPECT_EQ(balance(), 7);
  EXPECT_TRUE(shown(offer(4, "Select")));
  EXPECT_FALSE(shown(offer(4, "Buy")));
}

TEST_F(CharacterShop, SelectCharacterOutsideTheListHidesEveryModelAndKeepsTheCurrentOne) {
  openShop();
  shop->SelectCharacter(2);
  EXPECT_EQ(shop->currentModel, 2);
  // These are the first indices outside 0 to 5 on either side. All models go dark while
  // currentModel stays 2, so that field alone does not tell whether a model is visible.
  for (int bad : {6, -1}) {
    shop->SelectCharacter(bad);
    EXPECT_EQ(shop->currentModel, 2) << bad;
    for (Object* model : shop->Characters) EXPECT_FALSE(model->activeSelf()) << bad;
  }
}

// The carousel reads ownership at its current model, which only ChangeModel moves.
TEST_F(CharacterShop, TheCarouselShowsModelZeroOwnedWhateverTheKeysHold) {
  struct Case {
    const char* name;
    int storedZero;  // "characterPurchased0"; -1 missing
  };
  for (const Case c : {Case{"missing", -1}, Case{"zero", 0}, Case{"other", 7}}) {
    SCOPED_TRACE(c.name);
    prefs.deleteAll();
    // -1 leaves the key absent, which is a different starting point from a stored 0.
    if (c.storedZero >= 0) prefs.setInt(keys::indexed(keys::characterPurchased, 0), c.storedZero);
    openShop();
    carousel->SelectModel(0);
    EXPECT_EQ(ModelSelection::modelNumber, 0);
    EXPECT_EQ(carousel->modelPrice->text, "Purchased");
    EXPECT_TRUE(carousel->select->interactable);
    EXPECT_TRUE(carousel->playButton->activeSelf());
    EXPECT_FALSE(carousel->lack->activeSelf());
  }
  // SelectModel alone does not move currentModel: model 3 shows, ownership is read at 0.
  prefs.setInt(keys::indexed(keys::characterPurchased, 3), 1);
  carousel->SelectModel(3);
  EXPECT_FALSE(carousel->select->interactable) << "read at model 0, which holds nothing stored";
  EXPECT_TRUE(carousel->shopButton->activeSelf());
  // ChangeModel() takes a step, not an index: from 0 this lands on 3, and the later step of 2
  // lands on 5, the last of the six.
  carousel->ChangeModel(3);
  EXPECT_EQ(carousel->currentModel, 3);
  EXPECT_TRUE(carousel->select->interactable);
  EXPECT_TRUE(carousel->next->interactable) << "3 of 6: both arrows";
  EXPECT_TRUE(carousel->previous->interactable);
  carousel->ChangeModel(2);
  EXPECT_FALSE(carousel->next->interactable) << "the last model";
}

TEST_F(CharacterShop, TheChosenCharacterRunsInTheNextLevel) {
  // Must cover the price of character 2, since the Select button used below appears only after the
  // purchase. A price above 150 would break this test.
  prefs.setInt(keys::InGameDiamonds, 150);
  openShop();
  showCharacter(2);
  click(offer(2, "Buy/Diamonds"));
  click(offer(2, "Select"));
  EXPECT_EQ(prefs.getInt(keys::SelectedPlayer), 2);
  EXPECT_TRUE(shown(offer(2, "Selected")));
  // Offer 0 has to be on display before its mark is checked; shown() is false for anything in an
  // offer that is off display, so the check would otherwise prove nothing.
  showCharacter(0);
  EXPECT_FALSE(shown(offer(0, "Selected"))) << "the mark moved";

  engine.scenes().load(3);  // "Level 1"
  frames(2);
  auto* pc = engine.findFirst<PlayerController>();
  ASSERT_NE(pc, nullptr);
  // The choice crosses the scene change through the SelectedPlayer preference, and exactly one
  // runner model may be active as a result.
  EXPECT_EQ(pc->CharacterNo, 2);
  for (size_t i = 0; i < pc->CharacterOnScreen.size(); ++i)
    EXPECT_EQ(pc->CharacterOnScreen[i]->activeSelf(), i == 2) << i;
}

}  // namespace
}  // namespace kelvora::testing
