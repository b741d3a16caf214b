#include "engine/ui/button.h"

#include <nlohmann/json.hpp>

#include "engine/core/operations.h"

namespace kelvora {

void Button::addAction(Component& target, std::string operation, std::optional<int> arg) {
  Operations::check(target.className(), operation, [this] { return "button " + object().path(); });
  actions_.push_back({ObjectRef(&target.object()), target.id(), std::move(operation), arg});
}

void Button::clearActions() {
  actions_.clear();
  listeners_.clear();
}

void Button::click() {
  // Copies: an action may rebind this button or destroy its object.
  const auto actions = actions_;
  const auto listeners = listeners_;
  for (const Action& a : actions) {
    Object* o = a.object.get();
    if (!o) continue;
    Component* target = nullptr;
    for (auto& c : o->components())
      if (c->id() == a.componentId && !c->isDestroyed()) target = c.get();
    if (!target) continue;
    // A name without a target was reported when it was bound.
    if (const BoundOperation* op = Operations::find(target->className(), a.operation)) op->call(*target, a.arg);
  }
  for (const auto& l : listeners) l();
}

void Button::pointerUp(bool inside) {
  if (press_.up(inside, interactable && isActiveAndEnabled())) click();
}

void Button::dumpState(nlohmann::json& out) const { out["interactable"] = interactable; }

}  // namespace kelvora
