// TweenAnimation: the restartable scene animation of message objects, buttons and icons.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/tween/tween_animation.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"

namespace kelvora {
namespace {

// Runs whole frames until the time is used up: 0.5 s at 0.125 gives four, and 0 s gives none. The
// 1e-9 slack keeps a rounding error in t from adding a frame. The default step is exact in binary,
// so sums of it hit the checked times precisely.
void runSeconds(Engine& e, double seconds, double step = 0.125) {
  for (double t = 0; t < seconds - 1e-9; t += step) e.runFrame(step);
}

class TweenAnimationTest : public ::testing::Test {
 protected:
  // Built the way a scene builds it: fields set before the object wakes.
  TweenAnimation& make(TweenAnimation::Preset preset, double duration = 1, glm::vec3 rest = {0, 0, 0}) {
    // The batch holds back waking until endBatch(), when rest position, preset and duration are
    // all in place. The start pose is therefore already visible when this returns, before any
    // frame has run.
    engine.beginBatch();
    Object& o = engine.createObject("message");
    o.setLocalPosition(rest);
    auto& a = o.add<TweenAnimation>();
    a.preset = preset;
    a.duration = duration;
    engine.endBatch();
    return a;
  }
  Engine engine;
};

TEST_F(TweenAnimationTest, PresetsStartAndEndWhereTheyShould) {
  using P = TweenAnimation::Preset;
  auto& pop = make(P::PopIn);
  auto& pulse = make(P::Pulse);
  auto& slide = make(P::SlideIn, 1, {10, 20, 0});
  auto& spin = make(P::Spin);
  EXPECT_EQ(pop.object().localScale(), glm::vec3(0));
  // SlideIn starts 300 below the rest position, here 20 - 300 = -280, and leaves x alone.
  EXPECT_EQ(slide.object().localPosition(), glm::vec3(10, -280, 0));
  runSeconds(engine, 0.5);
  // Half a second is the middle of each animation: the pulse is at its peak, and the spin has made
  // half a turn, which sends the x axis to -1.
  EXPECT_NEAR(pulse.object().localScale().x, 1.1f, 1e-5f);
  EXPECT_NEAR((spin.object().localRotation() * glm::vec3(1, 0, 0)).x, -1.0f, 1e-5f);
  EXPECT_GT(pop.object().localScale().x, 0.9f);
  runSeconds(engine, 0.5);
  EXPECT_EQ(pop.object().localScale(), glm::vec3(1));
  EXPECT_NEAR(pulse.object().localScale().x, 1.0f, 1e-6f);
  // Compared exactly, because the end must land on the rest pose itself, not merely close to it.
  EXPECT_EQ(slide.object().localPosition(), glm::vec3(10, 20, 0));
  EXPECT_NEAR((spin.object().localRotation() * glm::vec3(1, 0, 0)).x, 1.0f, 1e-5f);
  for (auto* a : {&pop, &pulse, &slide, &spin}) EXPECT_FALSE(a->isPlaying());
}

TEST_F(TweenAnimationTest, RestartMidPlayStartsFromTheBeginning) {
  auto& slide = make(TweenAnimation::Preset::SlideIn, 1);
  runSeconds(engine, 0.25);
  // Kept as the reference: a quarter second after the restart the height has to be the same again.
  const float quarter = slide.object().localPosition().y;
  runSeconds(engine, 0.5);
  slide.restart();
  // The restart comes at 0.75 s, with the object well on its way. It must go back to 300 below the
  // original rest position, not 300 below where it stands now.
  EXPECT_EQ(slide.object().localPosition().y, -300.0f);
  runSeconds(engine, 0.25);
  EXPECT_FLOAT_EQ(slide.object().localPosition().y, quarter);
  EXPECT_TRUE(slide.isPlaying());
  // Restarting after the end plays it again.
  runSeconds(engine, 1);
  EXPECT_FALSE(slide.isPlaying());
  slide.restart();
  EXPECT_TRUE(slide.isPlaying());
}

TEST_F(TweenAnimationTest, SwitchingTheObjectOnRestartsIt) {
  auto& pop = make(TweenAnimation::Preset::PopIn, 0.5);
  runSeconds(engine, 1);
  EXPECT_EQ(pop.object().localScale(), glm::vec3(1));
  // No frame runs between off and on, so the checks see what setActive() itself did.
  pop.object().setActive(false);
  pop.object().setActive(true);
  EXPECT_EQ(pop.object().localScale(), glm::vec3(0));
  EXPECT_TRUE(pop.isPlaying());

  pop.playOnEnable = false;
  // Lets the animation started by the switch above play out, so the full scale checked below is
  // its end state and a new start would show as scale 0.
  runSeconds(engine, 1);
  pop.object().setActive(false);
  pop.object().setActive(true);
  EXPECT_EQ(pop.object().localScale(), glm::vec3(1));
  EXPECT_FALSE(pop.isPlaying());
}

TEST_F(TweenAnimationTest, ScaledOnesStandStillAtTimeScaleZeroRealTimeOnesRun) {
  auto& game = make(TweenAnimation::Preset::SlideIn);
  auto& menu = make(TweenAnimation::Preset::SlideIn);
  // Set after the object woke, so the choice of clock has to take effect on an animation that has
  // already begun.
  menu.useRealTime = true;
  engine.time().setTimeScale(0);
  // Twice the duration of 1 s. The real-time one finishes, while the other keeps its first pose
  // and still counts as playing.
  runSeconds(engine, 2);
  EXPECT_EQ(game.object().localPosition().y, -300.0f);
  EXPECT_TRUE(game.isPlaying());
  EXPECT_EQ(menu.object().localPosition().y, 0.0f);
  EXPECT_FALSE(menu.isPlaying());
}

TEST_F(TweenAnimationTest, FadeDrivesTheAlphaOfImagesAndTextsBelow) {
  engine.beginBatch();
  Object& panel = engine.createObject("nonet");
  auto& image = panel.add<Image>();
  // A half-transparent image shows that the fade scales the alpha the image was given: it ends at
  // 0.5, not at 1.
  image.color = {0, 0, 0, 0.5f};
  // The text sits on a child object, so the fade has to reach below its own object.
  Object& label = engine.createObject("label", &panel);
  auto& text = label.add<Text>();
  auto& fade = panel.add<TweenAnimation>();
  fade.preset = TweenAnimation::Preset::Fade;
  fade.duration = 1;
  engine.endBatch();
  EXPECT_EQ(fade.alpha(), 0.0f);
  EXPECT_EQ(image.color.a, 0.0f);
  EXPECT_EQ(text.color.a, 0.0f);
  runSeconds(engine, 1);
  EXPECT_EQ(fade.alpha(), 1.0f);
  EXPECT_EQ(image.color.a, 0.5f);
  EXPECT_EQ(text.color.a, 1.0f);
}

// The panel and toast presets on UI elements: they drive the element's alpha (which its
// children inherit) with their scale or position, on their usual timings.
TEST_F(TweenAnimationTest, PanelAppearsScalingUpAndFadingInAndAToastComesStaysAndGoes) {
  using P = TweenAnimation::Preset;
  engine.beginBatch();
  Object& panel = engine.createObject("Panel");
  UiRect& pr = panel.add<UiRect>();
  auto& in = panel.add<TweenAnimation>().setPreset(P::PanelIn);
  Object& toast = engine.createObject("Toast");
  toast.setLocalPosition({0, 40, 0});
  UiRect& tr = toast.add<UiRect>();
  auto& msg = toast.add<TweenAnimation>().setPreset(P::Toast);
  // The slide starts at rest plus offset, 40 - 120 = -80. It is set after setPreset(), so the
  // preset's own values cannot replace it, and before endBatch(), so the first pose already uses
  // it.
  msg.slideOffset = {0, -120, 0};
  engine.endBatch();
  // This duration came from setPreset(); nothing here set it.
  EXPECT_DOUBLE_EQ(in.duration, 0.25);
  EXPECT_NEAR(panel.localScale().x, 0.9f, 1e-6f);
  EXPECT_EQ(pr.alpha, 0.0f);
  EXPECT_EQ(tr.alpha, 0.0f);
  EXPECT_EQ(toast.localPosition().y, -80.0f);

  // Half of the panel's 0.25 s.
  runSeconds(engine, 0.125);
  EXPECT_GT(panel.localScale().x, 0.9f);
  EXPECT_LT(panel.localScale().x, 1.0f);
  EXPECT_GT(pr.alpha, 0.5f);  // eased out: most of the fade is early
  EXPECT_LT(pr.alpha, 1.0f);
  runSeconds(engine, 0.125);
  EXPECT_EQ(panel.localScale().x, 1.0f);
  EXPECT_EQ(pr.alpha, 1.0f);
  EXPECT_FALSE(in.isPlaying());

  // The toast is in place and fully shown from 0.25 s until 1.5 s later, then fades over 0.3 s.
  EXPECT_EQ(toast.localPosition().y, 40.0f);
  EXPECT_EQ(tr.alpha, 1.0f);
  // Brings the time to 1.75 s, the very edge of the fade, hence the tolerance on the alpha and the
  // animation still playing.
  runSeconds(engine, 1.5);
  EXPECT_NEAR(tr.alpha, 1.0f, 1e-4f);
  EXPECT_TRUE(msg.isPlaying());
  // At 1.875 s the fade is 0.125 s into its 0.3 s; the next run ends at 2.125 s, past the end at
  // 2.05 s.
  runSeconds(engine, 0.125);
  EXPECT_GT(tr.alpha, 0.0f);
  EXPECT_LT(tr.alpha, 1.0f);
  runSeconds(engine, 0.25);
  EXPECT_EQ(tr.alpha, 0.0f);
  EXPECT_FALSE(msg.isPlaying());
  EXPECT_EQ(toast.localPosition().y, 40.0f);
  msg.restart();  // shown again from the start
  EXPECT_EQ(tr.alpha, 0.0f);
  EXPECT_EQ(toast.localPosition().y, -80.0f);
}

// The feedback presets: a flash pops up in 0.1 s, holds, fades from 0.5 s and is gone at its
// end; a burst grows while it fades. Both start again from the top when restarted.
TEST_F(TweenAnimationTest, FlashPopsHoldsAndFadesAndBurstGrowsAsItFades) {
  using P = TweenAnimation::Preset;
  engine.beginBatch();
  Object& sign = engine.createObject("Sign");
  UiRect& sr = sign.add<UiRect>();
  auto& flash = sign.add<TweenAnimation>().setPreset(P::Flash);
  Object& ring = engine.createObject("Ring");
  UiRect& rr = ring.add<UiRect>();
  auto& burst = ring.add<TweenAnimation>().setPreset(P::Burst);
  engine.endBatch();
  struct Sample {
    double at;  // seconds since the start
    float scale, alpha;
  };
  // The row at 0.625 lies midway between the start of the fade at 0.5 and the end at 0.75, hence
  // alpha 0.5.
  const Sample flashes[] = {{0, 0.5f, 1}, {0.1, 1, 1}, {0.5, 1, 1}, {0.625, 1, 0.5f}, {0.75, 1, 0}};
  const Sample bursts[] = {{0, 0.4f, 1}, {0.5, 1.6f, 0}};
  // Steps from sample to sample, running only the difference each time. It counts from zero on
  // every call, so both animations must have just been started or restarted when it is called.
  auto check = [&] {
    double now = 0;
    for (const Sample& s : flashes) {
      // The first sample is at 0, which runs no frame and so checks the starting pose. The 0.025
      // step divides the sample times evenly: 0.1 s is four frames.
      runSeconds(engine, s.at - now, 0.025);
      now = s.at;
      SCOPED_TRACE(s.at);
      EXPECT_NEAR(sign.localScale().x, s.scale, 1e-4f);
      EXPECT_NEAR(sr.alpha, s.alpha, 1e-4f);
      // The burst ends at 0.5 s, a time that the flash table also visits, so its end is checked in
      // passing.
      if (s.at == 0.5) {
        EXPECT_NEAR(ring.localScale().x, bursts[1].scale, 1e-4f);
        EXPECT_NEAR(rr.alpha, bursts[1].alpha, 1e-4f);
      }
    }
    EXPECT_FALSE(flash.isPlaying());
  };
  EXPECT_NEAR(ring.localScale().x, bursts[0].scale, 1e-4f);
  EXPECT_EQ(rr.alpha, bursts[0].alpha);
  check();
  flash.restart();
  // Three frames, still inside the 0.1 s pop, where the scale runs past 1 before settling.
  runSeconds(engine, 0.075, 0.025);
  EXPECT_GT(sign.localScale().x, 1.0f) << "a small overshoot";
  flash.restart();
  burst.restart();
  check();
}

TEST_F(TweenAnimationTest, LoopKeepsPlayingAndTheDumpShowsIt) {
  auto& pulse = make(TweenAnimation::Preset::Pulse, 0.5);
  pulse.loop = true;
  pulse.restart();
  // 3.25 s is six loops of 0.5 s and half of a seventh, so the pulse stands at its peak of 1.1.
  runSeconds(engine, 3.25);
  EXPECT_TRUE(pulse.isPlaying());
  EXPECT_NEAR(pulse.object().localScale().x, 1.1f, 1e-5f);
  nlohmann::json entry;
  pulse.dumpState(entry);
  // Compares the whole object, so an added or missing key fails as well as a wrong value.
  EXPECT_EQ(entry["tween"], (nlohmann::json{{"preset", "Pulse"}, {"playing", true}}));
}

}  // namespace
}  // namespace kelvora
