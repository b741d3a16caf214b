// The menus without a pointer: the focus moves between the buttons by place, presses them
// through the pointer's own path, keeps to the topmost panel, backs out of it, walks along a
// scrolled list, repeats held directions and steps through a row of tabs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/focus_layer.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/tab_row.h"
#include "engine/ui/ui_focus_system.h"
#include "engine/ui/ui_pointer_system.h"
#include "engine/ui/ui_rect.h"

namespace kelvora {
namespace {

class UiFocus : public ::testing::Test {
 protected:
  void SetUp() override { canvas.add<Canvas>(); }

  Button& button(const std::string& name, glm::vec2 centre, glm::vec2 size = {160, 96}, Object* parent = nullptr) {
    Object& o = engine.createObject(name, parent ? parent : &canvas);
    o.add<UiRect>().place({0, 0}, centre, size);
    o.add<Image>().sprite = "rounded";
    Button& b = o.add<Button>();
    b.addListener([this, name] { clicked.push_back(name); });
    return b;
  }
  // A full-screen backdrop that takes presses, as a modal panel has.
  Object& scrim(const std::string& name) {
    Object& o = engine.createObject(name, &canvas);
    o.add<UiRect>().stretch();
    o.add<Image>().blocksPointer = true;
    return o;
  }
  // One frame with these keys and pad buttons going down (and up again in the next frame).
  void frame(std::vector<std::string> keys = {}, std::vector<PadButton> pads = {}) {
    InputState& in = engine.input();
    in.beginFrame();
    for (auto& k : released_) in.releaseKey(k);
    for (PadButton p : releasedPads_) in.releasePad(p);
    for (auto& k : keys) in.pressKey(k);
    for (PadButton p : pads) in.pressPad(p);
    released_ = keys;
    releasedPads_ = pads;
    engine.runFrame(1.0 / 60);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  std::string focusedName() const { return focus.focused() ? focus.focused()->object().name() : "<none>"; }
  // Keys one after the other, a frame each, then the frames a press needs to land.
  void keys(std::initializer_list<const char*> list) {
    for (const char* k : list) frame({k});
    frames(2);
  }

  Engine engine;
  UiPointerSystem pointer{engine};
  UiFocusSystem focus{engine, pointer};
  Object& canvas = engine.createObject("Canvas");
  std::vector<std::string> clicked;
  std::vector<std::string> released_;
  std::vector<PadButton> releasedPads_;
};

TEST_F(UiFocus, ArrowsMoveByPlaceAndEnterPressesThroughThePointer) {
  button("A", {200, 1000});
  button("B", {500, 1000});
  button("C", {200, 700});
  button("D", {520, 690});
  button("E", {300, 300});
  button("Hidden", {360, 850}).object().setActive(false);
  button("Off", {360, 500}).interactable = false;

  frame({"down"});  // the first key only shows where the focus is
  EXPECT_EQ(focusedName(), "A");
  EXPECT_TRUE(focus.ringShown());
  struct Step {
    const char* key;
    const char* lands;
  };
  for (const Step& s : {Step{"right", "B"}, {"down", "D"}, {"left", "C"}, {"down", "E"}, {"up", "C"}, {"up", "A"},
                        {"up", "A"}, {"left", "A"}}) {
    frame({s.key});
    EXPECT_EQ(focusedName(), s.lands) << "after " << s.key;
  }
  frame({"right"});
  frame({"down"});
  ASSERT_EQ(focusedName(), "D");

  // Enter presses it as a pointer would: down in its frame, the click on release in the next.
  frame({"return"});
  EXPECT_TRUE(engine.find("Canvas/D")->get<Button>()->pressed());
  EXPECT_TRUE(engine.input().pointerOverUi());
  EXPECT_EQ(engine.input().touch(0).phase, TouchPhase::Began);
  EXPECT_TRUE(clicked.empty());
  frame();
  EXPECT_EQ(clicked, std::vector<std::string>{"D"});

  // The ring sits round the button; a mouse press hides it and the focus stays.
  Object* ring = engine.find("FocusRing/Ring");
  ASSERT_NE(ring, nullptr);
  EXPECT_TRUE(ring->activeInHierarchy());
  const Rect around = ring->get<UiRect>()->layoutRect();
  EXPECT_NEAR(around.center().x, 520, 1e-3);
  EXPECT_NEAR(around.center().y, 690, 1e-3);
  EXPECT_NEAR(around.width(), 160 + 2 * UiFocusSystem::kRingMargin, 1e-3);
  engine.input().beginFrame();
  engine.input().setMouse({10, 10}, true, true, false);
  engine.runFrame(1.0 / 60);
  EXPECT_FALSE(focus.ringShown());
  EXPECT_FALSE(ring->activeInHierarchy());
  engine.input().beginFrame();
  engine.input().setMouse({10, 10}, false, false, true);
  engine.runFrame(1.0 / 60);
  frame({"left"});  // back from the pointer: shows the focus where it was, does not move it
  EXPECT_EQ(focusedName(), "D");

  // A gamepad does the same with its d-pad and A.
  frame({}, {PadButton::DpadLeft});
  EXPECT_EQ(focusedName(), "C");
  frame({}, {PadButton::A});
  frames(2);
  EXPECT_EQ(clicked, (std::vector<std::string>{"D", "C"}));
}

TEST_F(UiFocus, OnlyTheTopmostPanelTakesFocusAndBackPressesItsBackButton) {
  button("Open", {360, 1100});
  button("Below", {360, 200});
  Object& hud = engine.createObject("Hud", &canvas);
  hud.add<UiRect>().stretch();
  hud.add<FocusLayer>().takesFocus = false;
  button("Pause", {600, 1200}, {96, 96}, &hud);

  Object& panel = scrim("Panel");
  Button& ok = button("Ok", {240, 640}, {200, 96}, &panel);
  Button& cancel = button("Cancel", {480, 640}, {200, 96}, &panel);
  auto& layer = panel.add<FocusLayer>();
  layer.back = &cancel.object();
  layer.initial = &ok.object();
  cancel.addListener([&panel] { panel.setActive(false); });
  panel.setActive(false);

  frame({"escape"});  // no panel: back does nothing
  EXPECT_FALSE(focus.backTaken());
  keys({"down", "down", "up", "up"});
  EXPECT_EQ(focusedName(), "Open");  // the button of the hud is never reached

  panel.setActive(true);
  frame();
  EXPECT_EQ(focusedName(), "Ok");  // the panel's first button
  keys({"up", "down", "left"});
  EXPECT_EQ(focusedName(), "Ok");  // nothing behind the panel
  frame({}, {PadButton::B});
  EXPECT_TRUE(focus.backTaken());
  frames(2);
  EXPECT_EQ(clicked, std::vector<std::string>{"Cancel"});
  EXPECT_FALSE(panel.activeSelf());
  frame();
  EXPECT_EQ(focusedName(), "Open");  // back where it was below the panel

  // A plain scrim is a panel too, and a panel without a back button ignores back.
  layer.back = {};
  panel.setActive(true);
  frame({"escape"});
  frames(2);
  EXPECT_EQ(clicked.size(), 1u);
  panel.removeComponent(layer);
  frame();
  frame({"right"});
  EXPECT_EQ(focusedName(), "Cancel");
  EXPECT_TRUE(focus.navigating());

  // A screen whose only buttons take no focus leaves the keys to the game.
  panel.setActive(false);
  engine.find("Canvas/Open")->setActive(false);
  engine.find("Canvas/Below")->setActive(false);
  frame();
  EXPECT_FALSE(focus.navigating());
}

TEST_F(UiFocus, MovingAlongAListScrollsItAndLeavesItAtItsEnds) {
  button("Top", {360, 1150});
  Object& view = engine.createObject("List", &canvas);
  view.add<UiRect>().place({0, 0}, {360, 640}, {600, 600});  // y 340..940
  auto& list = view.add<ScrollView>();
  Object& content = engine.createObject("Content", &view);
  auto& contentRect = content.add<UiRect>();
  contentRect.size.y = 10 * 150;
  list.setContent(contentRect);
  for (int i = 0; i < 10; ++i) {
    Object& row = engine.createObject("Row" + std::to_string(i), &content);
    row.add<UiRect>().place({0.5f, 1}, {0, -75.0f - 150.0f * static_cast<float>(i)}, {500, 110});
    row.add<Image>();
    row.add<Button>().addListener([this, i] { clicked.push_back("Row" + std::to_string(i)); });
  }
  button("Bottom", {360, 150});
  list.layout();
  frame();

  frame({"down"});
  EXPECT_EQ(focusedName(), "Top");
  frame({"down"});
  EXPECT_EQ(focusedName(), "Row0");  // into the list at its first row in view
  for (int i = 1; i < 10; ++i) {
    frame({"down"});
    ASSERT_EQ(focusedName(), "Row" + std::to_string(i));
    frame();
    // Each row comes whole into view (the list's viewport is y 340..940).
    const Rect r = engine.find("Canvas/List/Content/Row" + std::to_string(i))->get<UiRect>()->layoutRect();
    EXPECT_GE(r.min.y, 340 - 0.5f) << i;
    EXPECT_LE(r.max.y, 940 + 0.5f) << i;
  }
  EXPECT_LT(list.verticalPosition(), 0.01f);  // scrolled to its end
  frame({"down"});
  EXPECT_EQ(focusedName(), "Bottom");
  frame({"up"});
  EXPECT_EQ(focusedName(), "Row9");  // back into the list where it is in view, not its first row
  frame({"return"});  // pressed where it shows now
  frames(2);
  EXPECT_EQ(clicked, std::vector<std::string>{"Row9"});
}

TEST_F(UiFocus, HeldDirectionsRepeatAndTheStickCountsPastItsPush) {
  for (int i = 0; i < 12; ++i) button("R" + std::to_string(i), {360, 1200 - 100.0f * static_cast<float>(i)}, {200, 80});
  frame({"down"});  // shows R0
  InputState& in = engine.input();
  // Held for a second: one step at once, then one every repeat interval after the delay.
  in.beginFrame();
  in.releaseKey("down");
  engine.runFrame(1.0 / 60);
  in.beginFrame();
  in.pressKey("down");
  for (int f = 0; f < 60; ++f) {
    engine.runFrame(1.0 / 60);
    in.beginFrame();
  }
  in.releaseKey("down");
  engine.runFrame(1.0 / 60);
  // Repeats come on whole frames, so a little later than the interval each.
  const double steps = 1 + (1.0 - UiFocusSystem::kRepeatDelay) / UiFocusSystem::kRepeatInterval;
  EXPECT_NEAR(std::stoi(focusedName().substr(1)), steps, 1);

  const int before = std::stoi(focusedName().substr(1));
  in.beginFrame();
  in.setPadStick({0.1f, 0.3f});  // too little
  engine.runFrame(1.0 / 60);
  EXPECT_EQ(std::stoi(focusedName().substr(1)), before);
  in.beginFrame();
  in.setPadStick({0.0f, 0.9f});
  engine.runFrame(1.0 / 60);
  EXPECT_EQ(std::stoi(focusedName().substr(1)), before - 1);
  in.beginFrame();
  in.setPadStick({0.0f, 0.4f});  // eased, but past the release point: still held, no new step yet
  engine.runFrame(1.0 / 60);
  in.beginFrame();
  in.setPadStick({0.0f, 0.0f});
  engine.runFrame(1.0 / 60);
  EXPECT_EQ(std::stoi(focusedName().substr(1)), before - 1);
}

TEST_F(UiFocus, ShouldersStepThroughTheTabsRoundTheEnds) {
  Object& bar = engine.createObject("Tabs", &canvas);
  bar.add<UiRect>().stretch();
  auto& row = bar.add<TabRow>();
  for (int i = 0; i < 3; ++i) row.addTab(button("Tab" + std::to_string(i), {120 + 200.0f * static_cast<float>(i), 1100}, {180, 96}, &bar));

  for (PadButton p : {PadButton::RightShoulder, PadButton::RightShoulder, PadButton::RightShoulder,
                      PadButton::LeftShoulder}) {
    frame({}, {p});
    frames(2);
  }
  EXPECT_EQ(clicked, (std::vector<std::string>{"Tab1", "Tab2", "Tab0", "Tab2"}));
  // A tab clicked by other means is the current one.
  engine.find("Canvas/Tabs/Tab0")->get<Button>()->click();
  clicked.clear();
  frame({}, {PadButton::RightShoulder});
  frames(2);
  EXPECT_EQ(clicked, std::vector<std::string>{"Tab1"});
}

}  // namespace
}  // namespace kelvora
