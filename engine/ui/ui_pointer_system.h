#pragma once
// UiPointerSystem: routes the pointer (the first touch, else the primary mouse button) to the
// UI once per frame, right after input is polled and before any component runs.
//
// A press that lands on an interactable button, an interactable slider or a scroll view of a
// shown canvas (topmost first) belongs to that element until it is released; in every frame of
// such a press InputState::pointerOverUi() is true. The press stays in the input state, so
// game code reading touches still sees it. A press on a button inside a scroll view that moves
// more than kDragThreshold pixels becomes a drag of the scroll view (and the button's press is
// cancelled).
//
// The mouse wheel (InputState::wheel) scrolls the scroll view under the mouse pointer, unless
// an element on top of it takes presses there.
//
// Constructing one registers it with the engine (as a system and as a service); it must
// outlive the engine's frames. installUiDriverSteps adds the driver's "click" and "wheel" steps.
#include <deque>
#include <optional>

#include "engine/core/engine.h"
#include "engine/ui/ui_tree.h"

namespace kelvora {

class DriverScript;
class Button;
class Slider;

class UiPointerSystem : public EngineSystem {
 public:
  static constexpr float kDragThreshold = 12.0f;  // reference pixels

  explicit UiPointerSystem(Engine& engine);
  ~UiPointerSystem() override;
  UiPointerSystem(const UiPointerSystem&) = delete;
  UiPointerSystem& operator=(const UiPointerSystem&) = delete;

  void afterInput(Engine& engine) override;
  void sceneLoaded(Engine& engine) override { release(); }

  // Queues one pointer sample (reference pixels, y up) that a coming frame writes into the
  // input state as the first touch and the primary mouse button, as a window reports them
  // (a backend's first touch in that frame keeps its place; see input_state.h).
  void inject(glm::vec2 position, TouchPhase phase);
  // Queues wheel notches with the mouse pointer at `position` for a coming frame.
  void injectWheel(glm::vec2 position, glm::vec2 notches);

  // The interactive element under `p` that a press would go to (null when none).
  struct Hit {
    UiElement element;
    Button* button = nullptr;
    Slider* slider = nullptr;
    ScrollView* scrollView = nullptr;  // the element itself is a scroll view
  };
  std::optional<Hit> hitTest(glm::vec2 p) const;

 private:
  enum class Phase { Down, Move, Up, Cancel };
  void applyInjected(InputState& in);
  void scrollWheel(InputState& in);
  void handle(Phase phase, glm::vec2 p);
  void release();
  bool inside(glm::vec2 p) const;

  Engine& engine_;
  std::deque<std::pair<glm::vec2, TouchPhase>> injected_;
  std::deque<std::pair<glm::vec2, glm::vec2>> wheels_;
  bool active_ = false;  // a press belongs to a UI element
  ObjectRef target_;     // the element's object
  ObjectRef scroll_;     // the scroll view that drags (the element or its enclosing one)
  bool dragging_ = false;
  glm::vec2 start_{0.0f};
};

// Adds {"click": "Object/Path"}: a press and a release at the centre of that object's button,
// through the pointer path, over two frames. An unknown path, an object without a Button or
// without a UiRect is a ScriptError.
// Adds {"wheel": {"x": .., "y": .., "dy": -3}} (and an optional "dx"): wheel notches with the
// mouse pointer at (x, y), y > 0 away from the player; runs one frame.
void installUiDriverSteps(DriverScript& driver, Engine& engine);

}  // namespace kelvora
