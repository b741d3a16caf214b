/*
 * Small helpers that let scene code act on optional objects and animators without testing each
 * pointer: a null target is skipped or gives nullptr, whereas a missing preferences store is an
 * error.
 */
#include "game/state/scene_calls.h"

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/wiring_error.h"
#include "engine/prefs/prefs_store.h"
#include "engine/tween/tween_animation.h"
#include "game/ads/ads_manager.h"

namespace kelvora {

void setShown(Object* object, bool shown) {
  if (object) object->setActive(shown);
}

void setAnimatorBool(Animator* animator, std::string_view parameter, bool value) {
  if (animator) animator->setBool(parameter, value);
}

void setAnimatorEnabled(Animator* animator, bool enabled) {
  if (animator) animator->setEnabled(enabled);
}

// With three animators, 2 gives the last one, while 3 and -1 give nullptr. The sign is tested
// before the cast, which would turn -1 into a huge index.
Animator* animatorAt(const std::vector<Animator*>& animators, int characterNo) {
  return characterNo >= 0 && static_cast<size_t>(characterNo) < animators.size()
             ? animators[static_cast<size_t>(characterNo)]
             : nullptr;
}

void restartTweenAnimation(Object* object) {
  if (!object) return;
  if (auto* a = object->get<TweenAnimation>()) a->restart();
}

Component* componentOf(Object* object, std::string_view className) {
  if (!object) return nullptr;
  // Names must match exactly, and components already marked destroyed are passed over.
  for (auto& c : object->components())
    if (c->className() == className && !c->isDestroyed()) return c.get();
  return nullptr;
}

PrefsStore& prefsOf(Engine& engine) {
  // Throws instead of returning null, so callers can use the reference unchecked.
  if (PrefsStore* p = engine.service<PrefsStore>()) return *p;
  const std::string what = "no preferences store (PrefsStore) was given to this engine";
  Log::error(what);
  throw WiringError(what);
}

void callAdMediator(Engine& engine, std::string_view operation) {
  if (AdsManager* ads = AdsManager::Instance(engine)) Operations::invoke(*ads, operation);
}

}  // namespace kelvora
