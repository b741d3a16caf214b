// What a player sees of a level besides the track: the hit feedback beside the runner that
// pops, fades and clears when no run is on; the revive offer's "No thanks" that takes no press
// before it has come in; the result card's diamonds counting up and its "New best!".
#include <gtest/gtest.h>

#include "engine/physics/box_collider.h"
#include "engine/tween/tween_animation.h"
#include "game/effects/hit_feedback.h"
#include "game/player/player_controller.h"
#include "game/run/tile_manager.h"
#include "tests/game/menus_fixture.h"

namespace kelvora::testing {
namespace {

class LevelScreens : public MenusFixture {
 protected:
  // "Level 1", again from the start when a scene is already up.
  void openLevel() {
    if (engine.scenes().activeIndex() < 0) {
      open(3);
    } else {
      engine.scenes().load(3);
      frames(1);
    }
    seconds(0.5);
    tm = engine.findFirst<TileManager>();
    pc = engine.findFirst<PlayerController>();
    runner = engine.find("Player");
    ASSERT_TRUE(tm && pc && runner);
  }
  void tapToStart() {
    runtime.uiPointer.inject({360, 300}, TouchPhase::Began);
    runtime.uiPointer.inject({360, 300}, TouchPhase::Ended);
    frames(2);
    ASSERT_TRUE(PlayerManager::isGameStarted);
  }
  // The runner enters a volume with this tag, as its collider would.
  void enter(const char* tag) {
    Object& volume = engine.createObject(std::string("Volume") + tag);
    volume.setTag(tag);
    pc->onTriggerEntered(volume.add<BoxCollider>(glm::vec3(1), glm::vec3(0), true));
    engine.destroy(volume);
  }
  float alphaOf(const std::string& path) { return engine.find(path)->get<UiRect>()->alpha; }
  // The point at the centre of a button as it is laid out at rest.
  glm::vec2 restCentre(const std::string& path) { return engine.find(path)->get<UiRect>()->layoutRect().center(); }

  TileManager* tm = nullptr;
  PlayerController* pc = nullptr;
  Object* runner = nullptr;
};

constexpr const char* kFeedback = "Canvas/GamePanel/Feedback";
constexpr const char* kPerfect = "Canvas/GamePanel/Feedback/Perfect";
constexpr const char* kMissed = "Canvas/GamePanel/Feedback/MissedSprite/Text";

TEST_F(LevelScreens, HitFeedbackPopsBesideTheRunnerFadesAndClearsWhenNoRunIsOn) {
  openLevel();
  EXPECT_EQ(alphaOf(kFeedback), 0.0f) << "before the tap";
  tapToStart();
  auto* look = engine.find(kFeedback)->get<HitFeedback>();
  ASSERT_NE(look, nullptr);
  // Beside the runner's body, level with its chest and inside the screen, wherever it steers.
  for (const float x : {0.0f, -2.0f, 2.0f}) {
    SCOPED_TRACE(x);
    runner->setLocalPosition({x, runner->localPosition().y, runner->localPosition().z});
    enter("Combo_1");
    frames(1);
    glm::vec2 chest;
    float half = 0;
    ASSERT_TRUE(look->runnerOnScreen(chest, half));
    const Rect node = engine.find(kFeedback)->get<UiRect>()->layoutRect();
    EXPECT_TRUE(node.max.x < chest.x - half || node.min.x > chest.x + half) << "over the runner or the track ahead";
    EXPECT_LE(node.min.y, chest.y);
    EXPECT_GE(node.max.y, chest.y);
    EXPECT_GE(node.min.x, 24.0f);
    EXPECT_LE(node.max.x, 720.0f - 24);
    EXPECT_EQ(alphaOf(kFeedback), 1.0f);
  }
  // "Perfect!" stays switched on through the streak but fades between hits and pops at each.
  EXPECT_TRUE(shown(kPerfect));
  EXPECT_EQ(alphaOf(kPerfect), 1.0f);
  seconds(0.8);
  EXPECT_TRUE(shown(kPerfect));
  EXPECT_EQ(alphaOf(kPerfect), 0.0f);
  enter("Combo_1");
  frames(1);
  EXPECT_EQ(alphaOf(kPerfect), 1.0f);
  enter("Missed");
  frames(1);
  EXPECT_FALSE(shown(kPerfect));
  EXPECT_TRUE(shown(kMissed));
  EXPECT_EQ(alphaOf(kMissed), 1.0f);

  // A fall clears all of it at once (the Missed sign stays switched on: its hiding is cancelled).
  enter("Stop");
  frames(1);
  EXPECT_EQ(alphaOf(kFeedback), 0.0f);
  EXPECT_TRUE(shown(kMissed));
  PlayerController::GameisEnded = false;  // as a revival does; the restart tap is still to come
  PlayerManager::isGameStarted = false;
  frames(1);
  EXPECT_EQ(alphaOf(kFeedback), 0.0f);
  PlayerManager::isGameStarted = true;
  TileManager::timeFinished = true;  // the closing show
  frames(1);
  EXPECT_EQ(alphaOf(kFeedback), 0.0f);
}

TEST_F(LevelScreens, NoThanksTakesNoPressUntilItHasComeIn) {
  openLevel();
  tapToStart();
  const std::string refuse = "Canvas/RevivePanel/Panel/NoThanks";
  const glm::vec2 centre = restCentre(refuse);
  PlayerController::GameisEnded = PlayerController::thisisENd = true;
  TileManager::ReviveEligible = TileManager::gameOver = true;
  frames(1);
  ASSERT_TRUE(shown("Canvas/RevivePanel"));
  Button* button = engine.find(refuse)->get<Button>();
  double elapsed = 0;
  for (const double at : {0.05, 0.5, 1.2}) {
    seconds(at - elapsed);
    elapsed = at;
    auto hit = runtime.uiPointer.hitTest(centre);
    EXPECT_TRUE(!hit || hit->button != button) << "pressable " << at << " s after the panel opened";
  }
  seconds(0.8);  // 1.5 s of delay and the pop
  auto hit = runtime.uiPointer.hitTest(centre);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->button, button);
}

TEST_F(LevelScreens, TheDiamondsEarnedCountUpAndANewBestIsMarked) {
  struct Case {
    int saved, score;
    bool newBest;
  };
  for (const Case c : {Case{100, 120, true}, Case{120, 120, false}, Case{0, 0, false}}) {
    SCOPED_TRACE(::testing::Message() << "saved " << c.saved << ", score " << c.score);
    prefs.setInt(keys::HighScore, c.saved);
    openLevel();
    PlayerController::_Score = c.score;
    if (c.score > c.saved) prefs.setInt(keys::HighScore, c.score);  // as the run saves it
    tm->EndDance();
    frames(1);
    EXPECT_EQ(shown("Canvas/CommonPanel/NewBest"), c.newBest);
    EXPECT_EQ(text("Canvas/CommonPanel/DiamondsValue"), "50") << "the game's value, at once";
    const std::string shownCount = "Canvas/CommonPanel/DiamondsShown";
    int last = std::stoi(text(shownCount));
    EXPECT_LT(last, 50);
    for (int frame = 0; frame < 60; ++frame) {
      frames(1);
      const int now = std::stoi(text(shownCount));
      EXPECT_GE(now, last);
      last = now;
    }
    EXPECT_EQ(last, 50);
  }
}

}  // namespace
}  // namespace kelvora::testing
