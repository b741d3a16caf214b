#pragma once
// UiFocusSystem: the menus without a pointer. The arrow keys, the gamepad's d-pad and its left
// stick move a focus between the buttons a player could press now; Enter and the pad's A press
// the focused button through the UI pointer's queue, exactly as a click at its centre does (it
// shows its press, plays its click and runs its actions); Escape and B press the open panel's
// back button (FocusLayer::back); the shoulder buttons step through a shown TabRow.
//
// What takes focus: the interactable, shown buttons of the topmost layer (focus_layer.h), that
// is those drawn after the last shown layer start over every shown canvas, less those under a
// FocusLayer that takes no focus. A button in a scroll view counts while its centre is in view;
// from a button of a list, the rest of that list counts out of view too, so moving along a
// list scrolls it, and the focused button is brought whole into view.
//
// Moving picks the nearest button that way (between centres; the distance across the way
// counts double, and a button more than about 63 degrees off it is not that way), first within
// the focused button's own list, then among all. A held direction repeats after kRepeatDelay
// every kRepeatInterval (real time). After the pointer was used, the first key or pad command
// only shows the focus again (back and the shoulders act at once); a layer that opens focuses
// its `initial` or first button, and one that closes gives the focus back to the layer below
// where it was there.
//
// The focus shows as a ring round its button, on a canvas of its own over everything
// ("FocusRing", kept across scenes), while the keys or a pad were used last (any of the keys
// and buttons above, or the pad's Start); a press of the mouse, a touch or the wheel hides it. The dump's "focus" section holds the focused button's path.
//
// Runs just before the UI pointer (kUiFocusOrder): a press it queues comes down in the same
// frame and is released, clicking, in the next; and it places the ring before the renderer
// draws. Constructing one registers it
// with the engine (as a system and a service); it must outlive the engine's frames.
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/engine.h"
#include "engine/core/rect.h"
#include "engine/ui/ui_tree.h"

namespace kelvora {

class Button;
class ScrollView;
class UiPointerSystem;

inline constexpr int kUiFocusOrder = -1;

class UiFocusSystem : public EngineSystem {
 public:
  static constexpr double kRepeatDelay = 0.4;      // seconds of real time
  static constexpr double kRepeatInterval = 0.12;  // seconds of real time
  static constexpr float kStickPush = 0.5f;        // stick travel that counts as a direction
  static constexpr float kStickRelease = 0.35f;    // and below which it lets go
  static constexpr float kRingMargin = 8.0f;       // reference pixels between a button and its ring
  static constexpr float kRingWidth = 5.0f;        // reference pixels
  static constexpr int kRingSortOrder = 1 << 20;   // above every canvas

  UiFocusSystem(Engine& engine, UiPointerSystem& pointer);
  ~UiFocusSystem() override;
  UiFocusSystem(const UiFocusSystem&) = delete;
  UiFocusSystem& operator=(const UiFocusSystem&) = delete;

  Color ringColor{1.0f, 0.86f, 0.25f, 1.0f};

  int order() const override { return kUiFocusOrder; }
  void afterInput(Engine& engine) override;
  void render(Engine& engine) override;
  void sceneLoaded(Engine& engine) override;

  // True while the topmost layer has buttons to focus: then the direction keys, Enter, A and B
  // belong to the menus, and the pretend fingers of the keyboard and pad stay off.
  bool navigating();
  // True in a frame whose back command pressed a back button (a level's own use of Escape
  // waits for a frame where it did not).
  bool backTaken() const { return backTaken_; }
  // The focused button (null when none), and whether its ring shows.
  Button* focused() const;
  bool ringShown() const { return ringShown_; }
  // Focuses a button of the topmost layer and shows the ring; false when it takes no focus now.
  bool focus(Button& button);
  // Presses and releases a shown button at the centre of its visible part, through the UI
  // pointer's queue (the coming two pointer frames), as a click there would.
  void press(Button& button);

 private:
  enum Direction { Up, Down, Left, Right };
  struct Candidate {
    Button* button = nullptr;
    Object* object = nullptr;
    Rect area;
    ScrollView* scroll = nullptr;  // the nearest enclosing list
    bool inView = false;           // its centre is on screen and inside every enclosing list
  };
  struct Commands {
    std::array<bool, 4> move{};
    bool press = false, back = false;
    int tabs = 0;  // shoulder steps, right positive
    bool any() const { return move[0] || move[1] || move[2] || move[3] || press || back || tabs != 0; }
  };

  Commands read(InputState& in);
  void refresh();
  const Candidate* candidate(const Object* object) const;
  const Candidate* firstInView() const;
  const Candidate* nearestTo(const Rect& area) const;
  const Candidate* step(const Candidate& from, Direction d) const;
  void forgetClosedLayer();
  void settleFocus();
  void moveTo(const Candidate& c);
  void scrollIntoView(const Candidate& c);
  void stepTabs(int steps);
  void placeRing();

  Engine& engine_;
  UiPointerSystem& pointer_;

  // This frame's view of the UI (refresh), reused so a frame allocates nothing once grown.
  uint64_t refreshedFrame_ = UINT64_MAX;
  std::vector<Canvas*> canvases_;
  std::vector<UiElement> elements_;
  std::vector<Candidate> candidates_;
  ObjectRef layer_;         // the topmost layer's start; unset: the whole screen
  uint64_t layerId_ = 0;    // its object's id (0: the whole screen)

  ObjectRef focused_;
  Rect focusedArea_;                                      // where the focus was last
  uint64_t focusLayerId_ = UINT64_MAX;                    // the layer focused_ belongs to
  ObjectRef focusLayer_;
  std::vector<std::pair<uint64_t, ObjectRef>> remembered_;  // the focus each layer had
  bool ringShown_ = false;
  bool backTaken_ = false;
  ObjectRef ring_;

  std::array<bool, 4> held_{};
  std::array<double, 4> repeatAt_{};
  bool stickOut_[4] = {};
};

}  // namespace kelvora
