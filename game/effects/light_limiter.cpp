/*
 * Sends colour and visibility writes either straight to their targets or into a queue with at most
 * one entry per target and kind. While limiting, write compares each change with what the target
 * shows now, and flush later applies the whole queue in one go. The queue holds plain pointers, so
 * a target must outlive its waiting entry.
 */
#include "game/effects/light_limiter.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/render/material.h"

namespace kelvora {

void LightLimiter::setLimiting(bool on) {
  limiting_ = on;
  if (on) return;
  for (const Change& c : waiting_) apply(c);
  waiting_.clear();
}

void LightLimiter::paint(Material* material, Color color) {
  if (material) write({Kind::Paint, material, color, false});
}

void LightLimiter::glow(Material* material, Color color) {
  if (material) write({Kind::Glow, material, color, false});
}

void LightLimiter::show(Object* object, bool shown) {
  if (object) write({Kind::Show, object, {}, shown});
}

void LightLimiter::write(const Change& change) {
  if (!limiting_) {
    apply(change);
    return;
  }
  auto same = [&change](const Change& c) { return c.kind == change.kind && c.target == change.target; };
  // The older entry goes first, so a return to the shown value leaves nothing waiting: with red
  // showing, blue and then red ends in an empty queue.
  std::erase_if(waiting_, same);
  if (!showing(change)) waiting_.push_back(change);
}

void LightLimiter::flush(double now) {
  // The tiny slack lets a gap that rounds to just under 0.34 count as full.
  if (waiting_.empty() || now - last_ < kMinInterval - 1e-9) return;
  for (const Change& c : waiting_) apply(c);
  waiting_.clear();
  last_ = now;
}

bool LightLimiter::showing(const Change& c) {
  switch (c.kind) {
    case Kind::Paint: return static_cast<const Material*>(c.target)->color == c.color;
    case Kind::Glow: return static_cast<const Material*>(c.target)->emission == c.color;
    case Kind::Show: return static_cast<const Object*>(c.target)->activeSelf() == c.shown;
  }
  return true;
}

void LightLimiter::apply(const Change& c) {
  switch (c.kind) {
    case Kind::Paint: static_cast<Material*>(c.target)->color = c.color; break;
    case Kind::Glow: static_cast<Material*>(c.target)->emission = c.color; break;
    case Kind::Show: static_cast<Object*>(c.target)->setActive(c.shown); break;
  }
}

}  // namespace kelvora
