#pragma once
// Component: a piece of behaviour attached to an Object. The engine calls its hooks at fixed
// moments of the frame (see Engine::runFrame). Hooks of inactive objects or disabled components
// do not run. Delayed calls and timed sequences started by a component die with it.
//
// Every concrete component declares its class name with KELVORA_COMPONENT(Name); a class may
// also declare `static void bindOperations(Bindings<Name>&)` to expose public operations by name
// (buttons, animation events and the headless driver call them as "Name.Operation").
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/sequence.h"

namespace kelvora {

class Object;
class Engine;
class Collider;

#define KELVORA_COMPONENT(Name)                                        \
 public:                                                               \
  static constexpr std::string_view staticClassName() { return #Name; } \
  std::string_view className() const override { return #Name; }       \
                                                                       \
 private:

class Component {
 public:
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  virtual std::string_view className() const = 0;
  // Components run in ascending order, then in creation order (default 0).
  virtual int runOrder() const { return 0; }

  // --- hooks ---
  virtual void onCreate() {}
  virtual void onEnable() {}
  virtual void onDisable() {}
  virtual void onFirstFrame() {}
  virtual void onFrame() {}
  virtual void onPhysicsStep() {}
  virtual void onLateFrame() {}
  virtual void onTriggerEntered(Collider& other) {}
  virtual void onTriggerLeft(Collider& other) {}
  virtual void onAppPause(bool paused) {}
  virtual void onAppFocus(bool focused) {}
  virtual void onDestroy() {}
  // Adds this component's visible state (text, fill amount, ...) to its object's dump entry.
  virtual void dumpState(nlohmann::json& out) const {}
  // Also dumped while disabled (on an active object), e.g. to show that it is disabled.
  virtual bool dumpsWhileDisabled() const { return false; }

  Object& object() const { return *object_; }
  Engine& engine() const;
  uint64_t id() const { return id_; }

  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  // Enabled, on an object active in its hierarchy, and not being destroyed.
  bool isActiveAndEnabled() const;
  bool isDestroyed() const { return destroyed_; }

  // --- delayed calls (count scaled game time) ---
  // Calls this component's bound operation `operation` after `seconds` of game time. The name
  // is checked here: one this class does not bind is a bind error (Operations::check).
  void callLater(std::string operation, double seconds);
  // Calls `fn` after `seconds` of game time; `name` is what cancelCall matches.
  void callLater(std::string name, double seconds, std::function<void()> fn);
  // Calls the bound operation after `seconds`, then every `interval` seconds.
  void callRepeating(std::string operation, double seconds, double interval);
  void cancelCall(std::string_view name);
  void cancelAllCalls();
  bool isCallPending(std::string_view name) const;

  // --- timed sequences ---
  // Runs the sequence at once up to its first wait. Sequences stop when this component is
  // destroyed or its object becomes inactive.
  uint64_t startSequence(Sequence sequence, std::string name = {});
  void stopSequence(uint64_t sequenceId);
  void stopSequence(std::string_view name);
  void stopAllSequences();

 protected:
  Component() = default;

 private:
  friend class Object;
  friend class Engine;
  Object* object_ = nullptr;
  uint64_t id_ = 0;
  uint64_t seq_ = 0;  // creation order across the engine
  bool enabled_ = true;
  bool created_ = false;     // onCreate has run
  bool enabledHook_ = false; // onEnable ran more recently than onDisable
  bool started_ = false;     // onFirstFrame has run
  bool destroyed_ = false;
  bool joined_ = false;      // part of the engine's run list
};

}  // namespace kelvora
