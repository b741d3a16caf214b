// The UI shorthands of scene builders: buttons whose labels read on them, modal panels that
// take every press and animate in, switches, pills and toasts, driven through real pointer
// frames.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "content/scenes/ui_build.h"
#include "engine/core/engine.h"
#include "engine/tween/tween_animation.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_pointer_system.h"
#include "engine/ui/ui_rect.h"

namespace kelvora::content {
namespace {

// Builds scene UI on a bare canvas and checks its look, layout and response to touches over
// simulated frames. The fixture owns the engine, the pointer system bound to it and the canvas
// that the tests attach their widgets to. Touches enter through the engine's input and reach the
// listeners only as frames run, and the same frames move the animations on. Time is therefore
// counted in steps of 1/60 s, and a test that taps also advances whatever is animating.
class UiBuild : public ::testing::Test {
 protected:
  UiBuild() {
    canvas = &engine.createObject("Canvas");
    canvas->add<Canvas>();
  }
  void tap(glm::vec2 p) {
    // Press and release go into separate frames under the same touch id, so one tap takes 2/60 s.
    for (TouchPhase phase : {TouchPhase::Began, TouchPhase::Ended}) {
      engine.input().beginFrame();
      engine.input().addTouch(Touch{0, p, {}, phase});
      engine.runFrame(1.0 / 60);
    }
  }
  void run(double seconds) {
    // Adding 0.5 rounds to the nearest frame, so a product a hair under a whole number does not
    // lose one: 0.25 s gives 15 frames, 1.6 s gives 96.
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) {
      engine.input().beginFrame();
      engine.runFrame(1.0 / 60);
    }
  }
  // Declared before the pointer system, which takes a reference to it: members are built in this
  // order and destroyed in reverse.
  Engine engine;
  UiPointerSystem ui{engine};
  Object* canvas = nullptr;
};

TEST_F(UiBuild, ButtonLabelsReadOnTheirColourAndPanelsTakeEveryPress) {
  Button& play = uiButton(engine, canvas, "Play", {0.5f, 0.5f}, {0, 0}, {300, 96}, "Play", palette::yellow);
  Button& video = uiButton(engine, canvas, "Video", {0.5f, 0.5f}, {0, -200}, {300, 96}, "Watch", palette::magenta);
  const Text& dark = *engine.find("Canvas/Play/Label")->get<Text>();
  EXPECT_EQ(dark.color, palette::ink);
  EXPECT_EQ(engine.find("Canvas/Video/Label")->get<Text>()->color, palette::white);
  EXPECT_TRUE(dark.bold);
  EXPECT_TRUE(dark.singleLine);
  EXPECT_FLOAT_EQ(play.object().get<Image>()->cornerRadius, kButtonRadius);
  // Both buttons add to one count, so 1 after the tap means that one button was clicked, once.
  // Play sits at y 640 and Video 200 lower, at 440.
  int clicks = 0;
  play.addListener([&] { ++clicks; });
  video.addListener([&] { ++clicks; });
  tap({360, 640});
  EXPECT_EQ(clicks, 1);

  UiPanel pause = uiPanel(engine, canvas, "Pause", {600, 700}, "Paused");
  EXPECT_EQ(pause.title.text, "Paused");
  EXPECT_EQ(engine.find("Canvas/Pause/Panel/Header/Title"), &pause.title.object());
  EXPECT_EQ(pause.root.get<Image>()->color, palette::scrim);
  // Animating in: smaller and transparent at first, whole after 0.25 s.
  run(1.0 / 60);
  EXPECT_LT(pause.panel.localScale().x, 0.95f);
  EXPECT_LT(pause.panel.get<UiRect>()->alpha, 0.5f);
  // 15 more frames after the first make 16/60 s, about 0.267 s, just past the animation's end. The
  // exact comparisons that follow need it to land on 1, not merely near it.
  run(0.25);
  EXPECT_EQ(pause.panel.localScale().x, 1.0f);
  EXPECT_EQ(pause.panel.get<UiRect>()->alpha, 1.0f);
  // The body lies below the header band, inside the panel.
  const Rect panel = pause.panel.get<UiRect>()->layoutRect(), body = pause.body.get<UiRect>()->layoutRect();
  EXPECT_FLOAT_EQ(body.max.y, panel.max.y - kPanelHeader);
  EXPECT_FLOAT_EQ(body.min.y, panel.min.y);
  // Nothing beneath the panel or its scrim takes a press.
  tap({360, 640});
  tap({360, 440});
  tap({20, 20});
  EXPECT_EQ(clicks, 1);
  // With the root inactive, the tap that was swallowed a moment ago reaches Video again.
  pause.root.setActive(false);
  tap({360, 440});
  EXPECT_EQ(clicks, 2);
}

TEST_F(UiBuild, ASwitchShowsItsStateWithTheKnobAndTheTrackColour) {
  Toggle& sound = uiToggle(engine, canvas, "Sound", {0.5f, 0.5f}, {0, 0}, false, palette::magenta);
  Object& track = *engine.find("Canvas/Sound/Track");
  Object& knob = *engine.find("Canvas/Sound/Track/Knob");
  // Signed distance from the track's centre to the knob's: negative when off, positive when on. It
  // reads the layout anew at each call, so it follows the knob as it slides.
  auto knobX = [&] { return knob.get<UiRect>()->layoutRect().center().x - track.get<UiRect>()->layoutRect().center().x; };
  EXPECT_LT(knobX(), -20);
  EXPECT_EQ(track.get<Image>()->color, palette::track);
  // The game flips it from the switch's click.
  sound.object().get<Button>()->addListener([&] { sound.setOn(!sound.isOn()); });
  tap({360, 640});
  // The state is checked right after the tap, the knob and colour only after 0.3 s. If the switch
  // also flipped itself on a click, the two flips would cancel and this would read off.
  EXPECT_TRUE(sound.isOn());
  run(0.3);
  EXPECT_GT(knobX(), 20);
  EXPECT_EQ(track.get<Image>()->color, palette::magenta);
  const nlohmann::json dump = engine.dump("t");
  for (const auto& entry : dump["objects"]) {
    if (entry["path"] == "Canvas/Sound") {
      EXPECT_EQ(entry["toggle"], true);
    }
  }
  // The second argument turns the animation off: the knob must be back on the left with no frame
  // run in between.
  sound.setOn(false, false);
  EXPECT_LT(knobX(), -20);
}

TEST_F(UiBuild, PillsHoldTheirIconAndValueAndToastsComeAndGo) {
  UiPill balance = uiPill(engine, canvas, "Diamonds", {1, 1}, {-130, -120}, {200, 72}, "diamond", "120");
  const Rect pill = balance.back.object().get<UiRect>()->layoutRect();
  const Rect icon = balance.icon.object().get<UiRect>()->layoutRect();
  const Rect value = balance.value.object().get<UiRect>()->layoutRect();
  // Only the horizontal extent is checked here; the icon must also end before the value begins.
  for (const Rect& r : {icon, value}) {
    EXPECT_GE(r.min.x, pill.min.x);
    EXPECT_LE(r.max.x, pill.max.x);
  }
  EXPECT_LT(icon.max.x, value.min.x);
  EXPECT_TRUE(balance.value.bold);

  Text& toast = uiToast(engine, canvas, "NoNet", "No internet connection");
  // The builder returns the text, but its parent is the object to show and hide. It starts
  // inactive, and activating it sets off the whole rise and fade.
  Object& o = *toast.object().parent();
  EXPECT_FALSE(o.activeSelf());
  o.setActive(true);
  run(1.0 / 60);
  EXPECT_LT(o.get<UiRect>()->layoutRect().center().y, 270);  // on its way up
  run(0.5);
  EXPECT_NEAR(o.get<UiRect>()->layoutRect().center().y, 280, 1e-3);  // 1000 down from the top
  EXPECT_EQ(o.get<UiRect>()->alpha, 1.0f);
  // By now 1 + 30 + 96 = 127 frames have run, about 2.1 s, and the toast has faded out with no
  // call to hide it.
  run(1.6);
  EXPECT_EQ(o.get<UiRect>()->alpha, 0.0f);
}

}  // namespace
}  // namespace kelvora::content
