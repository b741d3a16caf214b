// The game played without a pointer, as the app puts it together: keys and a gamepad press the
// same buttons as a click and walk the main menu; Escape and Start pause a level, and losing
// the window's focus pauses a run, never a menu; reduce flashing holds "Level 4" to three
// changes of colour or light a second.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/material.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "game/audio/audio_manager.h"
#include "game/effects/change_color.h"
#include "game/menus/pause_menu.h"
#include "tests/game/menus_fixture.h"

namespace kelvora::testing {
namespace {

constexpr const char* kPausePanel = "Canvas/PauseMenu/PausePanel";
constexpr const char* kSettings = "Canvas/SettingsPanel";

class Controls : public MenusFixture {
 protected:
  // A key, then its release: the frame of a press and the frame of its click.
  void key(const std::string& name) {
    InputState& in = engine.input();
    in.beginFrame();
    in.pressKey(name);
    engine.runFrame(1.0 / 60);
    in.beginFrame();
    in.releaseKey(name);
    engine.runFrame(1.0 / 60);
  }
  void pad(PadButton b) {
    InputState& in = engine.input();
    in.beginFrame();
    in.pressPad(b);
    engine.runFrame(1.0 / 60);
    in.beginFrame();
    in.releasePad(b);
    engine.runFrame(1.0 / 60);
  }
  std::string focused() const {
    const Button* b = runtime.uiFocus.focused();
    return b ? b->object().path() : "<none>";
  }
  // Clicks sound on the button source; a long click clip lets them be counted.
  void listenForClicks() {
    AudioManager::instance->Btn = AudioClip::fromSamples("long click", std::vector<float>(44100 * 2 * 5, 0.0f));
  }
  int clicksHeard() {
    const int n = AudioManager::instance->UIBtn->activeOneShots();
    AudioManager::instance->UIBtn->stop();
    return n;
  }
  float timeScale() const { return static_cast<float>(engine.time().timeScale()); }
};

TEST_F(Controls, KeysAndPadPressTheSameButtonsAsAClick) {
  open(1);
  listenForClicks();
  Button& gear = *engine.find("Canvas/Main/Settings")->get<Button>();
  struct Way {
    const char* name;
    std::function<void()> open, close;
  };
  const std::vector<Way> ways = {
      {"pointer", [this] { click("Canvas/Main/Settings"); },
       [this] { click("Canvas/SettingsPanel/Card/Header/Close"); }},
      {"keyboard", [this] { key("return"); }, [this] { key("escape"); }},
      {"gamepad", [this] { pad(PadButton::A); }, [this] { pad(PadButton::B); }},
  };
  for (const Way& w : ways) {
    SCOPED_TRACE(w.name);
    clicksHeard();
    if (std::string(w.name) != "pointer") {
      ASSERT_TRUE(runtime.uiFocus.focus(gear));
    }
    w.open();
    EXPECT_TRUE(shown(kSettings));
    EXPECT_EQ(clicksHeard(), 1);
    w.close();
    EXPECT_FALSE(shown(kSettings));
    EXPECT_EQ(clicksHeard(), 1);
    frames(1);
  }
  // Back from the panel, the focus is on the gear again, with its ring round it.
  EXPECT_EQ(focused(), "Canvas/Main/Settings");
  EXPECT_TRUE(shown("FocusRing/Ring"));
  EXPECT_EQ(engine.dump("focus")["focus"]["button"], "Canvas/Main/Settings");
}

TEST_F(Controls, ArrowsWalkDownTheSongListAndTheShouldersSwitchTabs) {
  open(1);
  seconds(0.2);
  key("down");  // shows the focus
  ASSERT_NE(focused(), "<none>");
  const std::string list = "Canvas/Main/SongList/Content/Song";
  int steps = 0;
  while (focused().rfind(list, 0) != 0 && steps++ < 12) key("down");
  ASSERT_EQ(focused().rfind(list, 0), 0u) << "reached " << focused();
  const ScrollView& songs = *engine.find("Canvas/Main/SongList")->get<ScrollView>();
  EXPECT_FLOAT_EQ(songs.verticalPosition(), 1);
  for (int i = 0; i < 12; ++i) key("down");
  EXPECT_EQ(focused().rfind(list, 0), 0u) << focused();
  EXPECT_LT(songs.verticalPosition(), 0.9f) << "the list scrolls along";
  const Rect view = engine.find("Canvas/Main/SongList")->get<UiRect>()->layoutRect();
  const Rect at = runtime.uiFocus.focused()->object().get<UiRect>()->layoutRect();
  EXPECT_GE(at.min.y, view.min.y);
  EXPECT_LE(at.max.y, view.max.y);

  // The right shoulder: the favourites tab, then the first category; the left one back.
  pad(PadButton::RightShoulder);
  pad(PadButton::RightShoulder);
  EXPECT_TRUE(shown("Canvas/Main/Categories/Content/Popular"));
  EXPECT_FALSE(shown("Canvas/Main/SongList"));
  pad(PadButton::LeftShoulder);
  pad(PadButton::LeftShoulder);
  EXPECT_TRUE(shown("Canvas/Main/SongList"));
  EXPECT_TRUE(shown("Canvas/Main/Tabs/All/Lit"));
}

TEST_F(Controls, EscapeAndStartPauseALevelAndFocusLossPausesOnlyARun) {
  open(3);
  seconds(0.5);
  listenForClicks();
  // Before the first tap a lost focus pauses nothing.
  engine.setAppFocused(false);
  frames(1);
  EXPECT_FALSE(shown(kPausePanel));
  EXPECT_EQ(timeScale(), 1);

  pad(PadButton::A);  // A taps: the run starts
  ASSERT_TRUE(PlayerManager::isGameStarted);
  seconds(0.5);
  clicksHeard();
  pad(PadButton::Start);
  frames(2);  // the pause button's press and click, then the focus finds the panel
  EXPECT_TRUE(shown(kPausePanel));
  EXPECT_EQ(timeScale(), 0);
  EXPECT_EQ(clicksHeard(), 1) << "as the pause button's own click";
  EXPECT_EQ(focused(), std::string(kPausePanel) + "/Card/Resume");
  // In the panel the arrows move the focus; they drag no pretend finger over the run.
  InputState& in = engine.input();
  in.beginFrame();
  in.pressKey("down");
  engine.runFrame(1.0 / 60);
  EXPECT_EQ(in.touchCount(), 0);
  in.beginFrame();
  in.releaseKey("down");
  engine.runFrame(1.0 / 60);
  EXPECT_NE(focused(), std::string(kPausePanel) + "/Card/Resume");

  key("escape");  // backs out: resume, with its count
  EXPECT_FALSE(shown(kPausePanel));
  EXPECT_TRUE(shown("Canvas/PauseMenu/Countdown"));
  seconds(3.1);
  EXPECT_EQ(timeScale(), 1);

  // Losing the focus or being minimised during the run pauses it at once.
  for (bool minimise : {false, true}) {
    SCOPED_TRACE(minimise ? "minimised" : "focus lost");
    if (minimise) engine.setAppPaused(true);
    else engine.setAppFocused(false);
    EXPECT_TRUE(shown(kPausePanel));
    EXPECT_EQ(timeScale(), 0);
    frames(30);
    if (minimise) engine.setAppPaused(false);
    else engine.setAppFocused(true);
    EXPECT_TRUE(shown(kPausePanel)) << "coming back leaves it paused";
    key("return");  // Resume has the focus
    EXPECT_FALSE(shown(kPausePanel));
    seconds(3.1);
    EXPECT_EQ(timeScale(), 1);
  }

  // After a fall nothing pauses.
  PlayerController::GameisEnded = true;
  engine.setAppFocused(false);
  key("escape");
  EXPECT_FALSE(shown(kPausePanel));
  PlayerController::GameisEnded = false;

  // In the menus nothing pauses either.
  engine.scenes().load(1);
  frames(2);
  const bool preview = AudioManager::instance->songs->isPlaying();
  engine.setAppFocused(false);
  engine.setAppPaused(true);
  frames(2);
  EXPECT_EQ(timeScale(), 1);
  EXPECT_EQ(AudioManager::instance->songs->isPlaying(), preview);
  EXPECT_EQ(engine.findFirst<PauseMenu>(), nullptr);
}

TEST_F(Controls, TheReduceFlashingSwitchIsOffByDefaultAndStored) {
  open(1);
  const std::string row = std::string(kSettings) + "/Card/ReduceFlashing/Switch/";
  click("Canvas/Main/Settings");
  EXPECT_TRUE(shown(row + "Off"));
  EXPECT_FALSE(shown(row + "On"));
  click(row + "Off");
  EXPECT_EQ(prefs.getInt(keys::ReduceFlashing), 1);
  click(std::string(kSettings) + "/Card/Header/Close");
  click("Canvas/Main/Settings");
  EXPECT_TRUE(shown(row + "On"));
  click(row + "On");
  EXPECT_EQ(prefs.getInt(keys::ReduceFlashing), 0);
  EXPECT_TRUE(shown(row + "Off"));
}

// "Level 4" with a strike every few frames: off, its border changes colour on every frame, as
// its theme says; turned on from the pause panel, no colour or light of the theme changes on
// more than three frames in any second, and the strike's lamps no longer flash white.
TEST_F(Controls, ReduceFlashingHoldsLevelFourToThreeChangesASecond) {
  open(6);
  ASSERT_EQ(engine.scenes().activeName(), "Level 4");
  ChangeColor& theme = *engine.findFirst<ChangeColor>();
  ASSERT_FALSE(theme.reduceFlashing());

  struct Look {
    Color border, lamps, background;
    bool side, left, marker;
    bool operator==(const Look&) const = default;
  };
  auto look = [&theme] {
    return Look{theme.Borderlvl4->color, theme.SideLamps->color, theme.BackgroundLights->color,
                theme.sideLights->activeSelf(), theme.lvl4_left->activeSelf(), theme.part->activeSelf()};
  };
  // Frames of `seconds` with a strike every fifth one: the frames on which the look changed
  // (1 or 0 each), and the most changes in any second.
  struct Count {
    int mostInASecond = 0;
    int total = 0;
    bool lampsWhite = false;
  };
  auto watch = [&](double seconds) {
    Count c;
    std::deque<int> window;
    Look last = look();
    const int n = static_cast<int>(seconds * 60);
    for (int f = 0; f < n; ++f) {
      if (f % 5 == 0) PlayerController::onHit = true;
      frames(1);
      const Look now = look();
      window.push_back(now == last ? 0 : 1);
      if (window.size() > 60) window.pop_front();
      c.total += window.back();
      c.mostInASecond = std::max(c.mostInASecond, static_cast<int>(std::count(window.begin(), window.end(), 1)));
      c.lampsWhite = c.lampsWhite || now.lamps == Color{1, 1, 1, 1};
      last = now;
    }
    return c;
  };

  const Count off = watch(2);
  EXPECT_GE(off.mostInASecond, 59);  // a new border colour every frame
  EXPECT_TRUE(off.lampsWhite);

  click("Canvas/GamePanel/Pause");
  click(std::string(kPausePanel) + "/Card/ReduceFlashing/Switch/Off");
  EXPECT_EQ(prefs.getInt(keys::ReduceFlashing), 1);
  EXPECT_TRUE(theme.reduceFlashing());
  click(std::string(kPausePanel) + "/Card/Resume");
  const Count on = watch(5);  // the count, then the running level
  EXPECT_LE(on.mostInASecond, 3);
  EXPECT_GE(on.total, 5) << "the border and lamps still change";
  EXPECT_FALSE(on.lampsWhite);

  // The stored setting holds for the next level.
  engine.scenes().load(6);
  frames(2);
  EXPECT_TRUE(engine.findFirst<ChangeColor>()->reduceFlashing());
}

}  // namespace
}  // namespace kelvora::testing
