#pragma once
// Small, null-safe calls that the game's components make on scene objects set in the scene:
// showing and hiding, animator parameters, restarting an object's tween animation, reaching
// the preferences store and the ad mediator.
#include <string_view>
#include <vector>

namespace kelvora {

class Animator;
class Component;
class Engine;
class Object;
class PrefsStore;

void setShown(Object* object, bool shown);
void setAnimatorBool(Animator* animator, std::string_view parameter, bool value);
void setAnimatorEnabled(Animator* animator, bool enabled);
// The animator at a character index of a per-character list; null outside it.
Animator* animatorAt(const std::vector<Animator*>& animators, int characterNo);
// Restarts the tween animation on the object from its beginning (nothing without one).
void restartTweenAnimation(Object* object);
// The first live component of that class on the object.
Component* componentOf(Object* object, std::string_view className);
// The store the game runs on; the app and every test provide one. Without one: an error is
// logged and WiringError thrown (a wiring fault, never a silent scratch store).
PrefsStore& prefsOf(Engine& engine);
// Calls an operation of the ad mediator (kept across scenes) by name; nothing when there is
// none. A name the mediator does not bind is reported at the call (Operations::invoke).
// Callers that include ads_manager.h call AdsManager::Instance(engine) typed instead.
void callAdMediator(Engine& engine, std::string_view operation);

}  // namespace kelvora
