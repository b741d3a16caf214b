#pragma once
// Button: runs its actions when clicked. A click comes from the pointer (through the UI pointer
// system and the press rule of PressMachine) or from code (click()). Actions are bound
// operations of other components ("Class.Operation" with an optional integer), as scene data
// binds them, and plain functions. The dump shows "interactable".
//
// The look, on by default: while pressed, the Image on the same object is tinted by pressedTint
// (darker) and the button with its children draws at pressedScale about its centre; while not
// interactable it takes no press and it and its children draw at disabledAlpha.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/press_machine.h"

namespace kelvora {

class Button : public Component {
  KELVORA_COMPONENT(Button)

 public:
  bool interactable = true;
  Color normalTint{1.0f, 1.0f, 1.0f, 1.0f};
  Color pressedTint{0.72f, 0.72f, 0.78f, 1.0f};
  Color disabledTint{1.0f, 1.0f, 1.0f, 1.0f};
  float pressedScale = 0.95f;  // of the drawn size while held; presses keep the full rect
  float disabledAlpha = 0.4f;

  // Binds `operation` of `target` (a bound operation of its class); `arg` picks the one-integer
  // form. The name is checked here: one the class does not bind is a bind error
  // (Operations::check). The target is held by handle: one destroyed before the click is skipped.
  void addAction(Component& target, std::string operation, std::optional<int> arg = {});
  void addListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
  void clearActions();
  size_t actionCount() const { return actions_.size() + listeners_.size(); }

  // Runs every action now, in the order bound (bound operations first), interactable or not.
  void click();

  // Pointer events in the order the pointer system sends them; `inside` is whether the pointer
  // is over the button's visible rect.
  void pointerDown(bool inside) { press_.down(inside, interactable); }
  void pointerMove(bool inside) { press_.move(inside); }
  void pointerUp(bool inside);
  void pointerCancel() { press_.cancel(); }
  bool pressed() const { return press_.pressed(); }

  void onDisable() override { press_.cancel(); }
  void dumpState(nlohmann::json& out) const override;

 private:
  struct Action {
    ObjectRef object;
    uint64_t componentId = 0;
    std::string operation;
    std::optional<int> arg;
  };
  std::vector<Action> actions_;
  std::vector<std::function<void()>> listeners_;
  PressMachine press_;
};

}  // namespace kelvora
