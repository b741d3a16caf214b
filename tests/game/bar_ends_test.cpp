// The round ends of a progress bar follow its fill: hidden while it is empty, the moving one
// on the fill's edge.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_rect.h"
#include "game/effects/bar_ends.h"

namespace kelvora {
namespace {

// Sweeps the fill of a 400 by 28 bar and checks that its two ends, found as the children Start and
// End after build, show and move with it. The order matters: the fill is changed, a frame is run
// so that the ends can follow, and then their layout is read.
TEST(BarEnds, TheEndsSitOnTheFillsEdgesAndHideWhileItIsEmpty) {
  Engine engine;
  Object& canvas = engine.createObject("Canvas");
  canvas.add<Canvas>();
  Object& bar = engine.createObject("Bar", &canvas);
  bar.add<UiRect>().place({0.5f, 0.5f}, {0, 0}, {400, 28});  // x 160..560
  Image& fill = bar.add<Image>();
  fill.fillMethod = FillMethod::Horizontal;
  fill.setFillAmount(0);
  bar.add<BarEnds>().build();
  Object* start = engine.find("Canvas/Bar/Start");
  Object* end = engine.find("Canvas/Bar/End");
  ASSERT_TRUE(start && end);

  // The order covers leaving empty, growing and shrinking back. At 0.25 the moving end is centred
  // on 160 + 400 * 0.25 = 260, at 1 on 560.
  for (float amount : {0.0f, 0.25f, 1.0f, 0.5f}) {
    SCOPED_TRACE(amount);
    fill.setFillAmount(amount);
    engine.runFrame(1.0 / 60);
    EXPECT_EQ(start->activeSelf(), amount > 0);
    EXPECT_EQ(end->activeSelf(), amount > 0);
    if (amount == 0) continue;
    const Rect s = start->get<UiRect>()->layoutRect();
    const Rect e = end->get<UiRect>()->layoutRect();
    EXPECT_NEAR((s.min.x + s.max.x) / 2, 160.0f, 1e-3);
    EXPECT_NEAR((e.min.x + e.max.x) / 2, 160.0f + 400.0f * amount, 1e-3);
    EXPECT_NEAR(e.max.y - e.min.y, 28.0f, 1e-3) << "as tall as the bar";
  }
}

}  // namespace
}  // namespace kelvora
