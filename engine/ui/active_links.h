#pragma once
// ActiveLinks: keeps objects shown exactly while others are (follower follows leader's own
// active flag), checked after the frame's logic (onLateFrame) so a change made during the frame
// shows in the same frame. Used where one screen shows a second copy of an element whose state
// belongs to the first (a song card repeated in a category list). Put it on an object that
// stays active: a follower that hides itself cannot be woken by its own component.
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace kelvora {

class ActiveLinks : public Component {
  KELVORA_COMPONENT(ActiveLinks)

 public:
  void link(Object& follower, Object& leader) { links_.emplace_back(&follower, &leader); }
  size_t count() const { return links_.size(); }

  void onLateFrame() override { apply(); }
  void apply() const;

 private:
  std::vector<std::pair<ObjectRef, ObjectRef>> links_;
};

}  // namespace kelvora
