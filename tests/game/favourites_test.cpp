// Favourites and categories: the main menu's hearts by list position, the favourites view and
// its heights, the category views and tabs, musicselection's containers, and the result
// screen's hearts by level number.
#include <gtest/gtest.h>

#include "content/scenes/main_menu_ui.h"
#include "engine/core/operations.h"
#include "engine/ui/scroll_view.h"
#include "game/menus/common.h"
#include "game/menus/favourite.h"
#include "game/menus/musicselection.h"
#include "tests/game/menus_fixture.h"

namespace kelvora::testing {
namespace {

// Runs the main menu or a result screen against one preference store and compares what is stored
// with what is shown. A song's heart is stored as the song's own number under its own key, and
// unmarking deletes the key. Tests that need hearts from the start write the keys first and call
// openMenu afterwards, which also fills `fav` and `sel`.
class Favourites : public MenusFixture {
 protected:
  // Opens scene 1 if no scene is active, otherwise loads it again. Both pointers are looked up
  // anew after the load, so they belong to the scene now running.
  void openMenu() {
    if (engine.scenes().activeIndex() < 0) open(1);
    else engine.scenes().load(1), frames(2);
    frames(1);
    fav = engine.findFirst<Favourite>();
    sel = engine.findFirst<musicselection>();
    ASSERT_NE(fav, nullptr);
    ASSERT_NE(sel, nullptr);
  }
  float panelHeight() const { return fav->panel___1->size.y; }
  // Tests for the key itself, not its value, because unmarking must remove the key rather than
  // store 0.
  bool isFav(int n) const { return prefs.hasKey(keys::indexed(keys::fav, n)); }
  // The positions of `levels` that show.
  std::vector<int> shownEntries() const {
    std::vector<int> out;
    for (size_t p = 0; p < fav->levels.size(); ++p)
      if (fav->levels[p]->activeSelf()) out.push_back(static_cast<int>(p));
    return out;
  }
  // A tab counts as lit when its button's first child is switched on.
  std::vector<int> litTabs() const {
    std::vector<int> out;
    for (size_t i = 0; i < sel->songsButtons.size(); ++i)
      if (sel->songsButtons[i]->child(0)->activeSelf()) out.push_back(static_cast<int>(i));
    return out;
  }

  Favourite* fav = nullptr;
  musicselection* sel = nullptr;
};

TEST_F(Favourites, AnEmptyStoreHasOnlyPositionZeroAndTheFavouritesViewIsEmpty) {
  openMenu();
  ASSERT_EQ(fav->redHeartBtn.size(), 31u) << "position 0 and the 30 songs";
  // The stored value is the position itself, so a missing key, read as 0, matches position 0 but
  // none of 1 to 30.
  EXPECT_TRUE(fav->redHeartBtn[0]->activeSelf()) << "a missing key reads 0";
  for (int p = 1; p <= 30; ++p) EXPECT_FALSE(fav->redHeartBtn[p]->activeSelf()) << p;
  EXPECT_EQ(panelHeight(), 4940) << "the first frame opens All";
  EXPECT_EQ(litTabs(), std::vector<int>{0});
  click("Canvas/Main/Tabs/Favourites");
  EXPECT_TRUE(fav->favIsOn);
  EXPECT_EQ(shownEntries(), std::vector<int>{0});
  // The view's base height. The later tests show 155 more for each favourite beyond five: 7 give
  // 767 + 2 * 155 = 1077, and 10 give 767 + 5 * 155 = 1542.
  EXPECT_EQ(panelHeight(), 767);
  EXPECT_EQ(litTabs(), std::vector<int>{1});
}

TEST_F(Favourites, HeartsOnTheCardsStoreTheListPositionWhichIsTheLevelNumber) {
  openMenu();
  // Cards count songs from 0 while the list has an extra entry in front, so card 2 is position 3.
  click(card(2, "Heart"));
  EXPECT_EQ(prefs.getInt(keys::indexed(keys::fav, 3)), 3) << "song index 2 is level 3";
  EXPECT_TRUE(shown(card(2, "Favourite")));
  click(card(2, "Favourite"));
  EXPECT_FALSE(isFav(3));
  EXPECT_FALSE(shown(card(2, "Favourite")));
  // The valid positions are 0 to 30, so 31 is the first one past the end and must leave no key
  // behind.
  fav->HeartClicked(31);  // outside the list: nothing
  EXPECT_FALSE(isFav(31));
}

TEST_F(Favourites, SevenFavouritesMakeTheViewTallerFromTheSixthAndPackTheCards) {
  // Position 0 always counts: with six songs marked the view holds seven favourites.
  for (int n : {2, 5, 9, 20, 25, 30}) prefs.setInt(keys::indexed(keys::fav, n), n);
  openMenu();
  click("Canvas/Main/Tabs/Favourites");
  EXPECT_EQ(panelHeight(), 767 + 2 * 155);
  EXPECT_EQ(shownEntries(), (std::vector<int>{0, 2, 5, 9, 20, 25, 30}));
  // The shown cards stand one under the other from the top, whatever their positions.
  float lastTop = fav->levels[2]->get<UiRect>()->layoutRect().max.y;
  EXPECT_NEAR(fav->scroller->object().get<UiRect>()->layoutRect().max.y - lastTop, 6, 0.5f);
  for (int p : {5, 9, 20, 25, 30}) {
    const float top = fav->levels[p]->get<UiRect>()->layoutRect().max.y;
    EXPECT_NEAR(lastTop - top, content::kSongCardPitch, 0.5f) << p;
    lastTop = top;
  }
}

TEST_F(Favourites, UnmarkingInTheFavouritesViewRebuildsItWhereItWasScrolled) {
  for (int n = 1; n <= 9; ++n) prefs.setInt(keys::indexed(keys::fav, n), n);
  openMenu();
  click("Canvas/Main/Tabs/Favourites");
  EXPECT_EQ(panelHeight(), 767 + 5 * 155) << "ten with position 0";
  // Positions run from 1 at the top downwards, so 0.4 is a place that a jump to the top would
  // visibly change. It is a share of the scroll range, and must read the same although the panel
  // shrinks from 1542 to 1387.
  fav->scroller->setVerticalPosition(0.4f);
  fav->RedHeartClicked(3);
  EXPECT_FALSE(isFav(3));
  EXPECT_FALSE(fav->levels[3]->activeSelf()) << "its entry leaves the view at once";
  EXPECT_EQ(panelHeight(), 767 + 4 * 155);
  EXPECT_FLOAT_EQ(fav->scroller->verticalPosition(), 0.4f) << "no jump to the top";
  EXPECT_TRUE(fav->favIsOn);

  // In another view only the heart and the key change.
  click("Canvas/Main/Tabs/All");
  // With All open the card has to stay and the height must not follow the number of favourites, so
  // only the heart and the key may differ afterwards.
  fav->scroller->setVerticalPosition(0.5f);
  fav->RedHeartClicked(4);
  EXPECT_FALSE(isFav(4));
  EXPECT_FALSE(fav->redHeartBtn[4]->activeSelf());
  EXPECT_EQ(panelHeight(), 4940);
  EXPECT_FLOAT_EQ(fav->scroller->verticalPosition(), 0.5f);
  EXPECT_TRUE(fav->levels[4]->activeSelf());
}

TEST_F(Favourites, TheRequestOpensTheFavouritesViewAndLaterRefreshesKeepTheScroll) {
  for (int n = 1; n <= 8; ++n) prefs.setInt(keys::indexed(keys::fav, n), n);
  openMenu();
  fav->scroller->setVerticalPosition(0.3f);
  // `infav` is a one-shot request: the next frame opens the view and clears the flag. Scrolling to
  // the top belongs to entering the view, so the second request below, made with the view already
  // open, leaves 0.3 alone.
  fav->infav = true;
  frames(1);
  EXPECT_TRUE(fav->favIsOn);
  EXPECT_FALSE(fav->infav);
  EXPECT_FLOAT_EQ(fav->scroller->verticalPosition(), 1.0f) << "the request's own click opens at the top";
  fav->scroller->setVerticalPosition(0.3f);
  fav->infav = true;
  frames(1);
  EXPECT_FLOAT_EQ(fav->scroller->verticalPosition(), 0.3f) << "a refresh keeps the place";
}

// Favourite's category views on their own: heights, markers (Pop leaves Popular's), entries.
TEST_F(Favourites, CategoryViewsTable) {
  struct Case {
    const char* view;  // the operation
    const char* tag;  // "" every entry
    float height;
    int marker;
  };
  const Case cases[] = {{"AllOn", "", 4940, 0},
                        {"Popular", "Popular", 1260, 1},
                        {"EDM", "EDM", 910, 3},
                        {"Christmas", "christmas", 1440, 5},
                        {"PoP", "Pop", 1080, 2}};
  openMenu();
  // Starts from the favourites view, so that favIsOn is true and the first row has something to
  // switch off.
  fav->FavSongs();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    // Moves off the top first; otherwise the check for 1.0 would pass even if the view did not
    // reset the scroll.
    fav->scroller->setVerticalPosition(0.2f);
    // Calls the view by its operation name, and a name that is not found fails here instead of
    // leaving the previous view to be measured.
    ASSERT_TRUE(Operations::invoke(*fav, c.view));
    EXPECT_EQ(panelHeight(), c.height);
    EXPECT_FALSE(fav->favIsOn);
    EXPECT_FLOAT_EQ(fav->scroller->verticalPosition(), 1.0f);
    for (size_t m = 0; m < fav->Line__.size(); ++m) {
      // Popular's marker is left out of the PoP row because PoP does not touch it; the two direct
      // calls after the loop check that case.
      if (!(c.marker == 2 && m == 1)) {
        EXPECT_EQ(fav->Line__[m]->activeSelf(), static_cast<int>(m) == c.marker) << m;
      }
    }
    for (Object* entry : fav->Levels__________1)
      EXPECT_EQ(entry->activeSelf(), *c.tag == 0 || entry->tag() == c.tag) << entry->name();
  }
  fav->Popular();
  fav->PoP();
  EXPECT_TRUE(fav->Line__[1]->activeSelf()) << "Pop leaves Popular's marker on";
  EXPECT_TRUE(fav->Line__[2]->activeSelf());
  // The tabs are numbered differently from the markers: Pop is marker 2 but tab 3. Only one tab
  // may be lit, even though Popular's marker was still on before the click.
  click("Canvas/Main/Tabs/Pop");
  EXPECT_EQ(litTabs(), std::vector<int>{3}) << "the tab the player chose is the one lit";
}

TEST_F(Favourites, CategoryTabsShowTheirContainerSizedByItsHeightWithCopiesInStep) {
  openMenu();
  click("Canvas/Main/Tabs/Rock");
  // activeInHierarchy also needs the parents to be on, so this proves the container can be seen,
  // while the others need only their own flag off.
  EXPECT_TRUE(sel->rock->activeInHierarchy());
  for (Object* c : {sel->all, sel->popular, sel->pop, sel->edm, sel->christmas}) EXPECT_FALSE(c->activeSelf());
  const float rockHeight = sel->rock->get<UiRect>()->layoutRect().height();
  // The scrolled parent is sized from the container's laid-out height plus a fixed 602, so a
  // longer list gives a longer scroll.
  EXPECT_EQ(sel->parentObject->get<UiRect>()->size, glm::vec2(720, rockHeight + 602));
  EXPECT_FALSE(shown("Canvas/Main/SongList"));
  EXPECT_EQ(litTabs(), std::vector<int>{5});
  EXPECT_FALSE(fav->favIsOn);

  // A copy in the Rock list shows what the song's own card shows: the unlock (as the video's
  // payout makes it) and the heart.
  const std::string copy = "Canvas/Main/Categories/Content/Rock/Song3/";
  EXPECT_TRUE(shown(copy + "Unlock"));
  // Unlocks song index 3 directly; the frame after it lets the copy pick up the change. The heart
  // clicked below is stored under 4, the same song's level number.
  Events::inst->VideoBtn(3);
  frames(1);
  EXPECT_TRUE(shown(copy + "Play"));
  EXPECT_FALSE(shown(copy + "Unlock"));
  click(copy + "Heart");
  EXPECT_EQ(prefs.getInt(keys::indexed(keys::fav, 4)), 4);
  EXPECT_TRUE(shown(copy + "Favourite"));
  EXPECT_TRUE(fav->redHeartBtn[4]->activeSelf());

  click("Canvas/Main/Tabs/All");
  EXPECT_TRUE(shown("Canvas/Main/SongList"));
  EXPECT_FALSE(shown("Canvas/Main/Categories"));
  EXPECT_EQ(litTabs(), std::vector<int>{0});
}

// The result screen numbers hearts by level number, in both layouts.
TEST_F(Favourites, ResultScreenHeartsStoreTheLevelNumber) {
  // LEVEL_NUMBER is written before the scene loads, so the screen starts with it. Use the returned
  // pointer only until the next call, which loads a scene again.
  auto common = [&](int scene, int L) {
    prefs.setInt(keys::LEVEL_NUMBER, L);
    if (engine.scenes().activeIndex() < 0) open(scene);
    else engine.scenes().load(scene), frames(2);
    return engine.findFirst<Common>();
  };
  Common* c = common(11, 0);  // "Level 9": slot 0 is level 10
  c->WhiteHeart(0);
  EXPECT_EQ(prefs.getInt(keys::indexed(keys::fav, 10)), 10);
  EXPECT_TRUE(c->Red1->activeSelf());
  // Loads the same scene again, so the red heart can only come from the store and not from the
  // earlier click's state.
  c = common(11, 0);
  EXPECT_TRUE(c->Red1->activeSelf()) << "the next visit shows it";
  EXPECT_FALSE(c->Red2->activeSelf());

  prefs.setInt(keys::indexed(keys::fav, 2), 2);
  c = common(17, 0);  // "Level 15": slot 1 is level 2
  EXPECT_TRUE(c->Red2->activeSelf());
  c->RedHeart(1);
  EXPECT_FALSE(prefs.hasKey(keys::indexed(keys::fav, 2)));
  EXPECT_FALSE(c->Red2->activeSelf());

  // Song 29 counts from 0 and is the last of the 30, so the following cells wrap round: cell 0 is
  // level 1, not level 31.
  c = common(3, 29);  // cells 0 and 1 follow song 29
  c->NEW_WHITE_HEART(0);
  EXPECT_EQ(prefs.getInt(keys::indexed(keys::fav, 1)), 1);
  EXPECT_TRUE(c->Levels_Cell[0]->child(4)->activeSelf());
  // Counting on from cell 0 as level 1, cell 5 would be level 6, so that is the key that must stay
  // absent.
  c->NEW_WHITE_HEART(5);  // not a shown cell
  EXPECT_FALSE(prefs.hasKey(keys::indexed(keys::fav, 6)));
  c->NEW_RED_HEART(0);
  EXPECT_FALSE(prefs.hasKey(keys::indexed(keys::fav, 1)));
  EXPECT_FALSE(c->Levels_Cell[0]->child(4)->activeSelf());
}

}  // namespace
}  // namespace kelvora::testing
