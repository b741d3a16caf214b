// Buttons: the press rule (as a table of pointer sequences), actions bound by operation name,
// routing through the UI pointer system from real input samples, and the looks (pressed,
// disabled, scaled, faded) as the shared element walk reports them to drawing.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/platform/driver_script.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_pointer_system.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_tree.h"

namespace kelvora {
namespace {

// One log shared by the Target operations and a listener, so that their order can be compared. It
// outlives each test, which is why the tests that read it clear it first.
std::vector<std::string> calls;

// A component whose operations buttons call by name. The strings given in bindOperations() are
// what addAction() refers to, so renaming a method alone does not break an action, but changing
// its string does.
class Target : public Component {
  KELVORA_COMPONENT(Target)

 public:
  void Plain() { calls.push_back("Plain"); }
  void WithArg(int v) { calls.push_back("WithArg " + std::to_string(v)); }
  static void bindOperations(Bindings<Target>& b) { b.op("Plain", &Target::Plain).op("WithArg", &Target::WithArg); }
};

struct PressCase {
  const char* name;
  bool interactable;
  // Each pair is one pointer event and whether it lies inside the button. For a cancel the flag is
  // not used.
  std::vector<std::pair<char, bool>> events;  // 'd' down, 'm' move, 'u' up, 'c' cancel; inside?
  bool clicks;
};

TEST(UiButton, PressRuleTable) {
  // A click needs a press that starts inside and stays inside until it is released. One move
  // outside ends the press for good, even if the pointer comes back before the release.
  const std::vector<PressCase> cases = {
      {"press and release inside", true, {{'d', true}, {'u', true}}, true},
      {"moves inside, then releases inside", true, {{'d', true}, {'m', true}, {'m', true}, {'u', true}}, true},
      {"release outside", true, {{'d', true}, {'u', false}}, false},
      {"dragged off cancels", true, {{'d', true}, {'m', false}, {'u', false}}, false},
      {"dragged off and back still cancelled", true, {{'d', true}, {'m', false}, {'m', true}, {'u', true}}, false},
      {"press began outside", true, {{'d', false}, {'m', true}, {'u', true}}, false},
      {"cancelled press", true, {{'d', true}, {'c', true}, {'u', true}}, false},
      {"not interactable", false, {{'d', true}, {'u', true}}, false},
  };
  for (const auto& c : cases) {
    // A new engine and button for each row, so that no press or click count carries over.
    Engine engine;
    Button& b = engine.createObject("B").add<Button>();
    b.interactable = c.interactable;
    int clicks = 0;
    b.addListener([&] { ++clicks; });
    for (auto [kind, inside] : c.events) {
      if (kind == 'd') b.pointerDown(inside);
      if (kind == 'm') b.pointerMove(inside);
      if (kind == 'u') b.pointerUp(inside);
      if (kind == 'c') b.pointerCancel();
    }
    EXPECT_EQ(clicks, c.clicks ? 1 : 0) << c.name;
    // Whatever the sequence was, a button must not be left looking pressed after the last event.
    EXPECT_FALSE(b.pressed()) << c.name;
  }
}

TEST(UiButton, MadeNonInteractableWhilePressedDoesNotClick) {
  Engine engine;
  Button& b = engine.createObject("B").add<Button>();
  int clicks = 0;
  b.addListener([&] { ++clicks; });
  b.pointerDown(true);
  EXPECT_TRUE(b.pressed());
  // Changed between press and release, so the release has to look at the flag again; checking only
  // at the press would let this click through.
  b.interactable = false;
  b.pointerUp(true);
  EXPECT_EQ(clicks, 0);
}

TEST(UiButton, ClickFromCodeRunsBoundOperationsInOrderWithTheirArgument) {
  calls.clear();
  Engine engine;
  Target& t = engine.createObject("T").add<Target>();
  Button& b = engine.createObject("B").add<Button>();
  b.addAction(t, "WithArg", 7);
  b.addAction(t, "Plain");
  b.addAction(t, "WithArg");  // an integer operation without an argument gets 0
  b.addListener([] { calls.push_back("listener"); });
  b.interactable = false;  // code clicks regardless
  b.click();
  // Operations and listener run in the order in which they were added, and the argument 7 stays
  // with the one action it was given to.
  EXPECT_EQ(calls, (std::vector<std::string>{"WithArg 7", "Plain", "WithArg 0", "listener"}));
}

TEST(UiButton, ActionOnDestroyedTargetIsSkipped) {
  calls.clear();
  Engine engine;
  Object& to = engine.createObject("T");
  Target& t = to.add<Target>();
  Button& b = engine.createObject("B").add<Button>();
  b.addAction(t, "Plain");
  engine.destroy(to);
  // The frame lets the destruction take its course before the click. The reference t must not be
  // used from here on, and the button has to notice by itself that its target is gone.
  engine.runFrame(1.0 / 60);
  b.click();
  EXPECT_TRUE(calls.empty());
}

// A canvas with a 200x100 button centred on the screen (260..460 x 590..690).
class UiPointer : public ::testing::Test {
 protected:
  // The object names matter: find("Canvas") and the driver path "Canvas/Play" in the tests below
  // look these objects up by them.
  UiPointer() {
    Object& canvas = engine.createObject("Canvas");
    canvas.add<Canvas>();
    Object& bo = engine.createObject("Play", &canvas);
    bo.add<UiRect>().place({0.5f, 0.5f}, {0, 0}, {200, 100});
    bo.add<Image>();
    button = &bo.add<Button>();
    button->addListener([this] { ++clicks; });
  }
  // One frame with one first-touch sample, as the window or the driver would feed it.
  void frame(TouchPhase phase, glm::vec2 p) {
    // The sample has to be in place before runFrame(), because the pointer system hands it to the
    // buttons during that frame. A press and its release therefore take two calls.
    engine.input().beginFrame();
    engine.input().addTouch(Touch{0, p, {}, phase});
    engine.runFrame(1.0 / 60);
  }
  Engine engine;
  // Declared after the engine it works on, so it is built later and destroyed earlier. Keep this
  // order.
  UiPointerSystem ui{engine};
  Button* button = nullptr;
  int clicks = 0;
};

TEST_F(UiPointer, TouchPressAndReleaseOnTheButtonClicksAndMarksThePointerOverUi) {
  frame(TouchPhase::Began, {360, 640});
  EXPECT_TRUE(engine.input().pointerOverUi());
  EXPECT_EQ(engine.input().touchCount(), 1);  // the game still sees the touch
  EXPECT_TRUE(button->pressed());
  // The release is 10 units away from the press in both directions but still inside the button, so
  // it counts.
  frame(TouchPhase::Ended, {370, 630});
  EXPECT_TRUE(engine.input().pointerOverUi());
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiPointer, DragOffCancelsAndAPressElsewhereIsNotUi) {
  frame(TouchPhase::Began, {360, 640});
  // A height of 900 is far outside the button's 590 to 690, so the press is lost and coming back
  // in the next frame does not revive it.
  frame(TouchPhase::Moved, {360, 900});
  frame(TouchPhase::Moved, {360, 640});
  frame(TouchPhase::Ended, {360, 640});
  EXPECT_EQ(clicks, 0);
  frame(TouchPhase::Began, {100, 100});
  EXPECT_FALSE(engine.input().pointerOverUi());
  // This release is on the button, but its press began at (100, 100), so there is nothing to
  // click.
  frame(TouchPhase::Ended, {360, 640});
  EXPECT_EQ(clicks, 0);
}

TEST_F(UiPointer, MouseAloneAlsoClicks) {
  engine.input().beginFrame();
  // Presses in one frame and releases in the next at the same point, with no touch sample in
  // either, so the mouse has to be handled in its own right.
  engine.input().setMouse({360, 640}, true, true, false);
  engine.runFrame(1.0 / 60);
  engine.input().beginFrame();
  engine.input().setMouse({360, 640}, false, false, true);
  engine.runFrame(1.0 / 60);
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiPointer, HiddenOrNonInteractableButtonTakesNoPress) {
  button->interactable = false;
  frame(TouchPhase::Began, {360, 640});
  // A button that takes no presses does not claim the pointer either, so the game may treat the
  // press as its own.
  EXPECT_FALSE(engine.input().pointerOverUi());
  frame(TouchPhase::Ended, {360, 640});
  button->interactable = true;
  button->object().setActive(false);
  frame(TouchPhase::Began, {360, 640});
  frame(TouchPhase::Ended, {360, 640});
  EXPECT_EQ(clicks, 0);
}

// What drawing gets of the button and of its label (a fixed-size child, as button builders
// make it), and whether presses reach it, as it is scaled, faded or hidden.
TEST_F(UiPointer, ScaledFadedOrHiddenButtonsTakePressesOnlyWhereTheyAreDrawnWithTheirLabels) {
  Object& bo = button->object();
  Object& label = engine.createObject("Label", &bo);
  // Same size and centre as the button, so the areas of the two can be compared directly in each
  // case below.
  label.add<UiRect>().place({0.5f, 0.5f}, {0, 0}, {200, 100});
  label.add<Text>().text = "Play";
  const Canvas& canvas = *engine.find("Canvas")->get<Canvas>();
  struct Case {
    const char* name;
    float scale, alpha;
    bool active;
    bool drawn;            // the button and its label are in the element list
    bool clickAtCentre;    // (360, 640)
    bool clickNearEdge;    // (270, 640): inside the full-size rect only
  };
  // At half size the button covers 310 to 410 in x: a press at 360 still hits it, but one at 270
  // does not, although it lies inside the full-size rect.
  const Case cases[] = {
      {"full size", 1, 1, true, true, true, true},
      {"scaled to 0 (before a pop-in)", 0, 1, true, false, false, false},
      {"half size", 0.5f, 1, true, true, true, false},
      {"faded out", 1, 0, true, false, false, false},
      {"half faded", 1, 0.5f, true, true, true, true},
      {"hidden", 1, 1, false, false, false, false},
  };
  for (const Case& c : cases) {
    bo.setLocalScale({c.scale, c.scale, 1});
    bo.get<UiRect>()->alpha = c.alpha;
    bo.setActive(c.active);
    std::vector<UiElement> elements;
    collectUiElements(canvas, elements);
    // Drawn means exactly two elements, the button and its label; the canvas adds none of its own.
    // This must be an ASSERT, since the code below indexes the list.
    ASSERT_EQ(elements.size(), c.drawn ? 2u : 0u) << c.name;
    if (c.drawn) {
      // The parent comes first in the list and its child after it, so the label lies on top when
      // drawn.
      EXPECT_EQ(elements[1].object, &label) << c.name;
      EXPECT_EQ(elements[1].area, elements[0].area) << c.name << ": the label scales with its button";
      // The label's own alpha is never set here, so the value must come down from the button.
      EXPECT_FLOAT_EQ(elements[1].alpha, c.alpha) << c.name;
    }
    for (auto [p, expected] : {std::pair{glm::vec2(360, 640), c.clickAtCentre}, {glm::vec2(270, 640), c.clickNearEdge}}) {
      // Reset for each point, so the count below belongs to this press alone.
      clicks = 0;
      frame(TouchPhase::Began, p);
      EXPECT_EQ(engine.input().pointerOverUi(), expected) << c.name << " at " << p.x;
      frame(TouchPhase::Ended, p);
      EXPECT_EQ(clicks, expected ? 1 : 0) << c.name << " at " << p.x;
    }
  }
}

TEST_F(UiPointer, PressedButtonDrawsSmallerAndDisabledOneFadedWithItsLabel) {
  Object& label = engine.createObject("Label", &button->object());
  label.add<UiRect>().place({0.5f, 0.5f}, {0, 0}, {200, 100});
  const Canvas& canvas = *engine.find("Canvas")->get<Canvas>();
  // Collects a fresh list on each call. The looks change with the button's state, so an earlier
  // list would show old sizes and alphas.
  auto walk = [&] {
    std::vector<UiElement> elements;
    collectUiElements(canvas, elements);
    return elements;
  };
  frame(TouchPhase::Began, {360, 640});
  std::vector<UiElement> held = walk();
  ASSERT_EQ(held.size(), 2u);
  EXPECT_NEAR(held[0].area.width(), 190, 1e-3);  // 0.95 of 200 about the centre
  EXPECT_NEAR(held[0].area.center().x, 360, 1e-3);
  EXPECT_EQ(held[1].area, held[0].area);
  frame(TouchPhase::Moved, {440, 640});  // still over the full rect, outside the drawn one
  EXPECT_TRUE(button->pressed());
  frame(TouchPhase::Ended, {440, 640});
  EXPECT_EQ(clicks, 1);
  // Full width again once the press has ended.
  EXPECT_NEAR(walk()[0].area.width(), 200, 1e-3);

  button->interactable = false;
  std::vector<UiElement> disabled = walk();
  ASSERT_EQ(disabled.size(), 2u);
  // Being disabled multiplies the alpha by 0.4, and the label gets the same through its parent.
  EXPECT_FLOAT_EQ(disabled[0].alpha, 0.4f);
  EXPECT_FLOAT_EQ(disabled[1].alpha, 0.4f);
  frame(TouchPhase::Began, {360, 640});
  EXPECT_NEAR(walk()[0].area.width(), 200, 1e-3);  // no reaction
  frame(TouchPhase::Ended, {360, 640});
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiPointer, TopmostCanvasAndBlockingBackdropTakeThePressFirst) {
  Object& top = engine.createObject("Top");
  // The higher sort order puts this canvas in front of the button's, which keeps its default.
  top.add<Canvas>().sortOrder = 5;
  Object& backdrop = engine.createObject("Backdrop", &top);
  backdrop.add<UiRect>().stretch();
  // The backdrop has no button. The flag alone makes it take the press, which then counts as over
  // the UI and never reaches the button behind it.
  backdrop.add<Image>().blocksPointer = true;
  frame(TouchPhase::Began, {360, 640});
  EXPECT_TRUE(engine.input().pointerOverUi());
  frame(TouchPhase::Ended, {360, 640});
  EXPECT_EQ(clicks, 0);

  backdrop.get<Image>()->blocksPointer = false;  // a plain image lets the press through
  frame(TouchPhase::Began, {360, 640});
  frame(TouchPhase::Ended, {360, 640});
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiPointer, CameraCanvasTakesPressesOnlyWhileItsCameraIsOnAndUnderOverlays) {
  // Move the button's canvas to camera mode, then cover the button with an overlay's button.
  Object& cam = engine.createObject("Camera");
  Canvas& own = *engine.find("Canvas")->get<Canvas>();
  own.mode = CanvasMode::Camera;
  own.camera = &cam;
  own.sortOrder = 10;  // sort order counts within a kind: overlays still come first
  // With its camera off the canvas is not shown, so the button must not react even though it is
  // active itself.
  cam.setActive(false);
  frame(TouchPhase::Began, {360, 640});
  frame(TouchPhase::Ended, {360, 640});
  EXPECT_EQ(clicks, 0);
  cam.setActive(true);
  Object& overlay = engine.createObject("Overlay");
  overlay.add<Canvas>();
  Object& cover = engine.createObject("Cover", &overlay);
  // Covers 335 to 385 by 615 to 665, only the middle of the button, so both can be hit in turn at
  // different points.
  cover.add<UiRect>().place({0.5f, 0.5f}, {0, 0}, {50, 50});
  int coverClicks = 0;
  cover.add<Button>().addListener([&] { ++coverClicks; });
  frame(TouchPhase::Began, {360, 640});
  frame(TouchPhase::Ended, {360, 640});
  EXPECT_EQ(coverClicks, 1);
  frame(TouchPhase::Began, {280, 600});  // on the button, off the cover
  frame(TouchPhase::Ended, {280, 600});
  // Exactly one click in total: the press at (360, 640) went to the cover and was not passed on to
  // the button below it.
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiPointer, InteractableSliderFollowsThePointerAndAFixedOneDoesNot) {
  Object& so = engine.createObject("Volume", engine.find("Canvas"));
  so.add<UiRect>().place({0.5f, 0.2f}, {0, 0}, {400, 40});  // 160..560 x 236..276
  Slider& slider = so.add<Slider>();
  slider.setMaxValue(10);
  frame(TouchPhase::Began, {260, 256});
  // The press lies 260 - 160 = 100 along a width of 400, a quarter of the way, which is 2.5 of the
  // maximum of 10. The value follows on the press itself, before any movement.
  EXPECT_FLOAT_EQ(slider.value(), 2.5f);
  EXPECT_TRUE(engine.input().pointerOverUi());
  // The point has left the slider's rect in both directions, yet the slider keeps following: the
  // pointer that pressed it stays with it until the release.
  frame(TouchPhase::Moved, {900, 400});  // past the end: clamped
  EXPECT_FLOAT_EQ(slider.value(), 10);
  frame(TouchPhase::Ended, {900, 400});
  slider.interactable = false;
  // The left end would set the value to 0, so the unchanged 10 below proves that the press was
  // ignored.
  frame(TouchPhase::Began, {160, 256});
  frame(TouchPhase::Ended, {160, 256});
  EXPECT_FLOAT_EQ(slider.value(), 10);
  EXPECT_EQ(clicks, 0);
}

TEST_F(UiPointer, DriverClickStep) {
  std::ostringstream dumps;
  // The driver does not run frames by itself but calls this function for each one it needs.
  DriverScript driver(engine, dumps, [this] { engine.runFrame(DriverScript::kFrameSeconds); });
  // Adds the "click" step used below; it has to come before run().
  installUiDriverSteps(driver, engine);
  driver.run(nlohmann::json::parse(R"([{"click": "Canvas/Play"}])"));
  EXPECT_EQ(clicks, 1);
  // One click step takes two frames, enough for a press in the first and a release in the second.
  EXPECT_EQ(engine.time().frameCount(), 2);

  button->interactable = false;
  // The step goes through the pointer like a real press, so a disabled button simply does not
  // click and the script carries on without an error.
  driver.run(nlohmann::json::parse(R"([{"click": "Canvas/Play"}])"));
  EXPECT_EQ(clicks, 1);

  engine.createObject("Plain");
  // A path that leads to no object is an error in the script, and so is an object without a
  // button, as the next line shows.
  EXPECT_THROW(driver.run(nlohmann::json::parse(R"([{"click": "Canvas/Nope"}])")), ScriptError);
  EXPECT_THROW(driver.run(nlohmann::json::parse(R"([{"click": "Plain"}])")), ScriptError);
}

}  // namespace
}  // namespace kelvora
