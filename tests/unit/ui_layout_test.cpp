// UI layout: rects through anchors, pivots and parents (scales of parents included); the
// reference layout in windows of other shapes; slider clamping; scroll view position, drag,
// fling, wheel and clipping; what the dump shows.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/input/reference_viewport.h"
#include "engine/platform/driver_script.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_pointer_system.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_tree.h"
#include "engine/ui/button.h"

namespace kelvora {
namespace {

void expectRect(const Rect& r, glm::vec2 min, glm::vec2 max, const char* what) {
  EXPECT_NEAR(r.min.x, min.x, 1e-3) << what;
  EXPECT_NEAR(r.min.y, min.y, 1e-3) << what;
  EXPECT_NEAR(r.max.x, max.x, 1e-3) << what;
  EXPECT_NEAR(r.max.y, max.y, 1e-3) << what;
}

TEST(UiLayout, RectsFollowAnchorsPivotsAndParents) {
  Engine engine;
  Object& canvas = engine.createObject("Canvas");
  canvas.add<Canvas>();
  // A bar along the top: full width, 200 high, its top edge on the screen's top.
  Object& bar = engine.createObject("Bar", &canvas);
  UiRect& br = bar.add<UiRect>();
  br.anchorMin = {0, 1};
  br.anchorMax = {1, 1};
  br.pivot = {0.5f, 1};
  br.size = {0, 200};
  expectRect(br.layoutRect(), {0, 1080}, {720, 1280}, "top bar");

  // A plain object between the bar and the label passes the bar's rect through.
  Object& group = engine.createObject("Group", &bar);
  Object& label = engine.createObject("Label", &group);
  UiRect& lr = label.add<UiRect>();
  lr.anchorMin = lr.anchorMax = {1, 0};
  lr.pivot = {1, 0};
  lr.offset = {-10, 10};
  lr.size = {100, 50};
  expectRect(lr.layoutRect(), {610, 1090}, {710, 1140}, "label in the bar's bottom-right corner");

  Object& inset = engine.createObject("Inset", &bar);
  expectRect(inset.add<UiRect>().stretch(20).layoutRect(), {20, 1100}, {700, 1260}, "stretched with inset");

  // A tween scales about the pivot and moves by the local position.
  label.setLocalScale({2, 2, 1});
  label.setLocalPosition({-5, 0, 0});
  expectRect(lr.layoutRect(), {505, 1090}, {705, 1190}, "scaled about the bottom-right pivot");
}

TEST(UiLayout, AScaledParentScalesItsChildrenTheirOffsetsAndWhatTheWalkReports) {
  Engine engine;
  Object& canvas = engine.createObject("Canvas");
  Canvas& c = canvas.add<Canvas>();
  Object& panel = engine.createObject("Panel", &canvas);
  panel.add<UiRect>().place({0.5f, 0.5f}, {0, 0}, {400, 400});  // 160..560 x 440..840
  Object& badge = engine.createObject("Badge", &panel);
  UiRect& br = badge.add<UiRect>().place({0.5f, 0.5f}, {100, 0}, {100, 50});
  Object& dot = engine.createObject("Dot", &badge);
  UiRect& dr = dot.add<UiRect>().place({1, 1}, {0, 0}, {20, 20});
  expectRect(br.layoutRect(), {410, 615}, {510, 665}, "unscaled badge");

  panel.setLocalScale({0.5f, 0.5f, 1});
  badge.setLocalScale({1, 2, 1});
  // Half size about the panel's centre, the badge's offset halved too; its own y scale on top.
  expectRect(br.layoutRect(), {385, 615}, {435, 665}, "badge in a half-size panel");
  expectRect(dr.layoutRect(), {430, 655}, {440, 675}, "dot centred on the badge's corner, twice as tall");
  EXPECT_FLOAT_EQ(br.localRect().width(), 100.0f);  // laid out at its own size

  std::vector<UiElement> elements;
  collectUiElements(c, elements);
  ASSERT_EQ(elements.size(), 3u);
  EXPECT_EQ(elements[1].area, br.layoutRect());
  EXPECT_EQ(elements[2].area, dr.layoutRect());

  // Collapsed on one axis or faded out: left out with everything below.
  for (auto collapse : {+[](Object& p) { p.setLocalScale({1, 0, 1}); },
                        +[](Object& p) { p.get<UiRect>()->alpha = 0; }}) {
    panel.setLocalScale({1, 1, 1});
    panel.get<UiRect>()->alpha = 1;
    collapse(panel);
    elements.clear();
    collectUiElements(c, elements);
    EXPECT_TRUE(elements.empty());
  }
  panel.get<UiRect>()->alpha = 0.5f;
  br.alpha = 0.5f;
  elements.clear();
  collectUiElements(c, elements);
  ASSERT_EQ(elements.size(), 3u);
  EXPECT_FLOAT_EQ(elements[2].alpha, 0.25f);  // alphas multiply down the tree
}

TEST(UiLayout, ReferenceLayoutFitsWindowsOfOtherShapes) {
  struct Case {
    int w, h;
    float scale;
    glm::vec2 offset;
  };
  // The default window (same shape, smaller), a wide window (pillarbox) and a tall one (letterbox).
  for (const Case& c : {Case{450, 800, 0.625f, {0, 0}}, Case{1920, 1080, 0.84375f, {656.25f, 0}},
                        Case{720, 1600, 1.0f, {0, 160}}}) {
    const ReferenceViewport v = ReferenceViewport::fit(c.w, c.h);
    EXPECT_FLOAT_EQ(v.scale, c.scale) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(v.offset.x, c.offset.x) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(v.offset.y, c.offset.y) << c.w << "x" << c.h;
    // The layout's centre is the window's centre; a point maps there and back.
    const glm::vec2 centre = v.toWindow({360, 640});
    EXPECT_FLOAT_EQ(centre.x, c.w / 2.0f);
    EXPECT_FLOAT_EQ(centre.y, c.h / 2.0f);
    const glm::vec2 back = v.toReference(v.toWindow({100, 1200}));
    EXPECT_NEAR(back.x, 100, 1e-3);
    EXPECT_NEAR(back.y, 1200, 1e-3);
  }
  const Rect area = ReferenceViewport::fit(1920, 1080).area();
  expectRect(area, {656.25f, 0}, {1263.75f, 1080}, "pillarboxed layout area");
}

TEST(UiSlider, ValueStaysBetweenMinimumAndMaximumAndDrivesTheFill) {
  Engine engine;
  Object& o = engine.createObject("Slider");
  Slider& s = o.add<Slider>();
  Object& fo = engine.createObject("Fill", &o);
  Image& fill = fo.add<Image>();
  s.setFill(fill);
  s.setMaxValue(40);
  s.setValue(55);
  EXPECT_EQ(s.value(), 40);
  EXPECT_FLOAT_EQ(fill.fillAmount(), 1.0f);
  s.setValue(10);
  EXPECT_FLOAT_EQ(fill.fillAmount(), 0.25f);
  s.setValue(-3);
  EXPECT_EQ(s.value(), 0);
  s.setValue(30);
  s.setMaxValue(20);  // shrinking the range pulls the value in
  EXPECT_EQ(s.value(), 20);
  s.setMinValue(25);  // crossed bounds still hold the value between them
  EXPECT_GE(s.value(), 20);
  EXPECT_LE(s.value(), 25);
  s.setValue(std::nanf(""));
  EXPECT_FALSE(std::isnan(s.value()));
  s.setMinValue(5);
  s.setMaxValue(5);
  EXPECT_EQ(s.value(), 5);
  EXPECT_EQ(s.normalizedValue(), 0);
}

// A 400x400 scroll view (160..560 x 440..840) over 1000 pixels of content with a button at
// its very bottom.
class UiScroll : public ::testing::Test {
 protected:
  UiScroll() {
    Object& canvas = engine.createObject("Canvas");
    canvas.add<Canvas>();
    Object& view = engine.createObject("List", &canvas);
    view.add<UiRect>().place({0.5f, 0.5f}, {0, 0}, {400, 400});
    scroll = &view.add<ScrollView>();
    Object& content = engine.createObject("Content", &view);
    UiRect& cr = content.add<UiRect>();
    cr.size.y = 1000;
    scroll->setContent(cr);
    Object& row = engine.createObject("Last", &content);
    UiRect& rr = row.add<UiRect>();
    rr.anchorMin = {0, 0};
    rr.anchorMax = {1, 0};
    rr.pivot = {0.5f, 0};
    rr.size = {0, 100};
    last = &row.add<Button>();
    last->addListener([this] { ++clicks; });
  }
  void frame(TouchPhase phase, glm::vec2 p) {
    engine.input().beginFrame();
    engine.input().addTouch(Touch{0, p, {}, phase});
    engine.runFrame(1.0 / 60);
  }
  // The finger rests at `p` for `seconds`, as a window reports it (Stationary samples).
  void hold(glm::vec2 p, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) frame(TouchPhase::Stationary, p);
  }
  void idle(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      engine.input().beginFrame();
      engine.runFrame(1.0 / 60);
    }
  }
  Engine engine;
  UiPointerSystem ui{engine};
  ScrollView* scroll = nullptr;
  Button* last = nullptr;
  int clicks = 0;
};

TEST_F(UiScroll, PositionPlacesTheContentAndClipsWhatIsOutside) {
  EXPECT_FLOAT_EQ(scroll->verticalPosition(), 1.0f);
  // At the top the last row lies below the viewport: clipped, so a press there is no click.
  const Rect rowAtTop = last->object().get<UiRect>()->layoutRect();
  EXPECT_LT(rowAtTop.max.y, 440.0f);
  EXPECT_FALSE(ui.hitTest(rowAtTop.center()).has_value());

  scroll->setVerticalPosition(0);
  const Rect rowAtBottom = last->object().get<UiRect>()->layoutRect();
  EXPECT_NEAR(rowAtBottom.min.y, 440.0f, 1e-3);
  frame(TouchPhase::Began, rowAtBottom.center());
  frame(TouchPhase::Ended, rowAtBottom.center());
  EXPECT_EQ(clicks, 1);

  scroll->setVerticalPosition(7);
  EXPECT_FLOAT_EQ(scroll->verticalPosition(), 1.0f);
}

TEST_F(UiScroll, DragScrollsAndTakesOverAPressOnARow) {
  // Dragging up by 300 of the 600 scrollable pixels moves halfway down; a finger held still
  // before it lets go leaves the list where it is.
  frame(TouchPhase::Began, {360, 500});
  frame(TouchPhase::Moved, {360, 800});
  hold({360, 800}, 0.2);
  frame(TouchPhase::Ended, {360, 800});
  idle(0.5);
  EXPECT_NEAR(scroll->verticalPosition(), 0.5f, 1e-4);
  // Far past the end it stops at the bottom, pulled a little further (a rubber band) until let go.
  frame(TouchPhase::Began, {360, 450});
  frame(TouchPhase::Moved, {360, 830});
  EXPECT_FLOAT_EQ(scroll->verticalPosition(), 0.0f);
  EXPECT_GT(scroll->overscroll(), 10.0f);
  EXPECT_LT(scroll->overscroll(), 80.0f);  // far less than the 80 px pulled past the end
  hold({360, 830}, 0.2);
  frame(TouchPhase::Ended, {360, 830});
  idle(0.5);
  EXPECT_FLOAT_EQ(scroll->verticalPosition(), 0.0f);
  EXPECT_EQ(scroll->overscroll(), 0.0f);
  EXPECT_NEAR(scroll->content()->offset.y, 600.0f, 1e-3);

  // A press on the row that then drags scrolls instead of clicking.
  const glm::vec2 row = last->object().get<UiRect>()->layoutRect().center();
  frame(TouchPhase::Began, row);
  frame(TouchPhase::Moved, row - glm::vec2(0, 60));
  EXPECT_NEAR(scroll->verticalPosition(), 0.1f, 1e-4);  // content followed the finger down
  frame(TouchPhase::Moved, row);  // back over the row: still a drag, not a press
  frame(TouchPhase::Ended, row);
  EXPECT_EQ(clicks, 0);
}

TEST_F(UiScroll, AFlingCarriesOnSlowingDownAndStopsHardAtTheEnd) {
  // 20 px a frame (1200 px/s): it glides on, each frame less, and comes to rest mid-list.
  frame(TouchPhase::Began, {360, 500});
  for (int i = 1; i <= 3; ++i) frame(TouchPhase::Moved, {360, 500 + 20.0f * i});
  frame(TouchPhase::Ended, {360, 580});
  const float atRelease = scroll->content()->offset.y;
  EXPECT_GT(scroll->velocity(), 1000.0f);
  std::vector<float> offsets{atRelease};
  for (int i = 0; i < 180; ++i) {
    idle(1.0 / 60);
    offsets.push_back(scroll->content()->offset.y);
  }
  EXPECT_GT(offsets[1] - offsets[0], 15.0f);
  for (size_t i = 2; i < 30; ++i) EXPECT_LT(offsets[i] - offsets[i - 1], offsets[i - 1] - offsets[i - 2]) << i;
  EXPECT_EQ(scroll->velocity(), 0.0f);
  EXPECT_GT(offsets.back(), atRelease + 150.0f);
  EXPECT_LT(offsets.back(), 600.0f);
  EXPECT_EQ(offsets.back(), offsets[offsets.size() - 10]);  // at rest

  // 150 px a frame: it reaches the bottom end and stops there, no further and no bounce.
  scroll->setVerticalPosition(1);
  frame(TouchPhase::Began, {360, 450});
  frame(TouchPhase::Moved, {360, 600});
  frame(TouchPhase::Moved, {360, 750});
  frame(TouchPhase::Ended, {360, 750});
  idle(0.2);
  EXPECT_FLOAT_EQ(scroll->verticalPosition(), 0.0f);
  EXPECT_EQ(scroll->velocity(), 0.0f);
  EXPECT_NEAR(scroll->content()->offset.y, 600.0f, 1e-3);

  // A press on a list in motion catches it where it is.
  scroll->setVerticalPosition(1);
  frame(TouchPhase::Began, {360, 500});
  frame(TouchPhase::Moved, {360, 520});
  frame(TouchPhase::Ended, {360, 540});
  idle(0.1);
  frame(TouchPhase::Began, {360, 600});
  const float caught = scroll->content()->offset.y;
  hold({360, 600}, 0.2);
  frame(TouchPhase::Ended, {360, 600});
  idle(0.5);
  EXPECT_NEAR(scroll->content()->offset.y, caught, 1e-3);
}

TEST_F(UiScroll, WheelScrollsTheListUnderThePointerUnlessSomethingCoversIt) {
  auto wheel = [&](glm::vec2 p, float notches) {
    engine.input().beginFrame();
    engine.input().setMousePosition(p);
    engine.input().addWheel({0, notches});
    engine.runFrame(1.0 / 60);
  };
  wheel({360, 640}, -3);  // three notches towards the player: 240 px down the list
  EXPECT_NEAR(scroll->verticalPosition(), 0.6f, 1e-4);
  wheel({360, 640}, 10);
  EXPECT_FLOAT_EQ(scroll->verticalPosition(), 1.0f);
  wheel({100, 100}, -3);  // not over the list
  EXPECT_FLOAT_EQ(scroll->verticalPosition(), 1.0f);
  EXPECT_EQ(engine.input().wheel(), glm::vec2(0, -3));
  engine.input().beginFrame();
  EXPECT_EQ(engine.input().wheel(), glm::vec2(0));  // a frame's wheel is its own

  std::ostringstream dumps;
  DriverScript driver(engine, dumps, [this] { engine.runFrame(DriverScript::kFrameSeconds); });
  installUiDriverSteps(driver, engine);
  driver.run(nlohmann::json::parse(R"([{"wheel": {"x": 360, "y": 640, "dy": -1.5}}])"));
  EXPECT_NEAR(scroll->verticalPosition(), 0.8f, 1e-4);
  for (const char* bad : {R"([{"wheel": {"x": 360, "y": 640}}])", R"([{"wheel": {"dy": 1}}])",
                          R"([{"wheel": {"x": 1, "y": 2, "dy": "up"}}])"})
    EXPECT_THROW(DriverScript::validate(nlohmann::json::parse(bad)), ScriptError) << bad;

  // A modal backdrop over the list takes the wheel with the presses.
  Object& top = engine.createObject("Top");
  top.add<Canvas>().sortOrder = 1;
  Object& backdrop = engine.createObject("Backdrop", &top);
  backdrop.add<UiRect>().stretch();
  backdrop.add<Image>().blocksPointer = true;
  wheel({360, 640}, -3);
  EXPECT_NEAR(scroll->verticalPosition(), 0.8f, 1e-4);
}


// A list whose content is sized for other rows ends at its lowest shown entry instead.
TEST_F(UiScroll, FittedToItsEntriesTheListEndsAtTheLowestShownOne) {
  UiRect& content = *scroll->content();
  content.size.y = 5000;
  last->object().setActive(false);
  std::vector<Object*> rows;
  for (float top : {0.0f, 300.0f, 500.0f}) {
    Object& r = engine.createObject("Row", &content.object());
    r.add<UiRect>().place({0.5f, 1.0f}, {0, -top - 75}, {400, 150});
    rows.push_back(&r);
  }
  scroll->fitToEntries = true;
  scroll->endPadding = 20;
  EXPECT_FLOAT_EQ(scroll->contentHeight(), 650 + 20);
  scroll->setVerticalPosition(0);
  const float viewBottom = scroll->object().get<UiRect>()->layoutRect().min.y;
  EXPECT_NEAR(rows[2]->get<UiRect>()->layoutRect().min.y, viewBottom + 20, 1e-3) << "the last row in view, padded";

  // Hiding the lowest entry shortens the list; what is left fits the view and does not scroll.
  rows[2]->setActive(false);
  EXPECT_FLOAT_EQ(scroll->contentHeight(), 450 + 20);
  rows[1]->setActive(false);
  scroll->scrollBy(100);
  EXPECT_FLOAT_EQ(scroll->verticalPosition(), 1.0f);
  EXPECT_NEAR(content.offset.y, 0.0f, 1e-3);
}
TEST(UiDump, ElementsShowTheirStateInTheObjectDump) {
  Engine engine;
  Object& canvas = engine.createObject("Canvas");
  canvas.add<Canvas>();
  Object& o = engine.createObject("Hud", &canvas);
  o.add<Text>().text = "Score 5";
  o.add<Image>().setFillAmount(1.5f);
  Slider& s = o.add<Slider>();
  s.setMaxValue(40);
  s.setValue(12);
  o.add<Button>().interactable = false;
  o.add<ScrollView>();
  const nlohmann::json d = engine.dump("t");
  nlohmann::json hud;
  for (const auto& e : d["objects"])
    if (e["path"] == "Canvas/Hud") hud = e;
  EXPECT_EQ(hud["text"], "Score 5");
  EXPECT_EQ(hud["fillAmount"], 1.0);
  EXPECT_EQ(hud["slider"], (nlohmann::json{{"min", 0.0}, {"max", 40.0}, {"value", 12.0}}));
  EXPECT_EQ(hud["interactable"], false);
  EXPECT_EQ(hud["scroll"], 1.0);
}

}  // namespace
}  // namespace kelvora
