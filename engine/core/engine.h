#pragma once
// Engine: owns the objects of the running scene (and those kept across scenes), the clocks,
// the scheduler, the scene manager, the input state and the random source, and runs the frame
// (runFrame: the one place where the frame order is written down).
//
// Start reading at runFrame in engine.cpp. Backends (engine/platform) own an Engine, feed its
// input, call runFrame and pull audio; game code reaches it through Component::engine().
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/engine_system.h"
#include "engine/core/id_table.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/scene_manager.h"
#include "engine/core/scheduler.h"
#include "engine/core/time.h"
#include "engine/core/wall_clock.h"
#include "engine/input/input_state.h"

namespace kelvora {

// A template: a function that builds a copy of some object (with its children and components).
using Template = std::function<Object&(Engine&)>;

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // --- the frame ---
  // Runs one whole frame that took `realSeconds` of real time.
  void runFrame(double realSeconds);

  // Builds the scene at `index` now (before the first frame); later switches go through scenes().
  void startScene(int index);

  Time& time() { return time_; }
  const Time& time() const { return time_; }
  // The local date and time (follows the system unless a backend or test simulates it).
  WallClock& wallClock() { return wallClock_; }
  const WallClock& wallClock() const { return wallClock_; }
  Scheduler& scheduler() { return scheduler_; }
  SceneManager& scenes() { return scenes_; }
  InputState& input() { return input_; }
  Random& random() { return random_; }

  // --- objects ---
  // Creates an empty active object in the running scene (or in the scene being built).
  Object& createObject(std::string name, Object* parent = nullptr);
  // Builds a copy of a template; its components wake once the whole copy is built.
  Object& instantiate(const Template& tmpl, Object* parent = nullptr);
  // Marks the object and its children for destruction at the end of this frame.
  void destroy(Object& object);
  // Counts calls that marked something for destruction, so a system can tell cheaply whether
  // anything was destroyed since it last looked.
  uint64_t destructions() const { return destructions_; }
  // Destroys after `seconds` of game time (if it still lives then).
  void destroy(Object& object, double seconds);
  void destroy(Component& component);

  // Components' hooks run only for objects that are woken; building a scene or a template
  // defers waking until the whole batch exists, so fields can be wired first.
  void beginBatch();
  void endBatch();

  Object* findObjectById(uint64_t id) const;
  // A root object of the loaded scenes by path from the root ("Canvas/ResultPanel/Score");
  // active and inactive objects alike; the first match in creation order.
  Object* find(std::string_view path) const;
  // Every live object of the loaded scenes in creation order.
  template <class F>
  void forEachObject(F&& f) const {
    for (auto& o : objects_)
      if (!o->destroyed_ && !o->staged_) f(*o);
  }
  // The first live, active and enabled component of a class among the loaded objects.
  template <class T>
  T* findFirst() const {
    for (auto& o : objects_) {
      if (o->destroyed_ || o->staged_ || !o->activeInHierarchy()) continue;
      for (auto& c : o->components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && t->isActiveAndEnabled()) return t;
    }
    return nullptr;
  }
  Component* findFirstByClass(std::string_view className) const;
  template <class T>
  std::vector<T*> findAll(bool includeInactive = false) const {
    std::vector<T*> out;
    for (auto& o : objects_) {
      if (o->destroyed_ || o->staged_) continue;
      if (!includeInactive && !o->activeInHierarchy()) continue;
      for (auto& c : o->components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !t->isDestroyed()) out.push_back(t);
    }
    return out;
  }
  size_t objectCount() const { return objects_.size(); }
  // Objects created so far, destroyed ones included (for harnesses that watch what frames create).
  uint64_t objectsCreated() const { return objectsCreated_; }

  // Objects that report their moves (Object::setReportsMoves) whose world transform changed
  // since the last call, each once, in the order they first moved; swapped into `out` (its
  // old contents dropped). The caller should read each one's transform, which makes the next
  // change list it again.
  void takeMovedObjects(std::vector<Object*>& out);

  // --- application state ---
  void setAppPaused(bool paused);
  void setAppFocused(bool focused);
  bool quitRequested() const { return quitRequested_; }
  void requestQuit() { quitRequested_ = true; }

  // --- services and systems ---
  template <class T>
  void provide(T* service) { services_[std::type_index(typeid(T))] = service; }
  template <class T>
  T* service() const {
    auto it = services_.find(std::type_index(typeid(T)));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second);
  }
  void addSystem(EngineSystem* system);
  void removeSystem(EngineSystem* system);
  // Called on app pause, focus loss, scene load and quit (the preferences store syncs here).
  void addSyncHook(std::function<void()> hook) { syncHooks_.push_back(std::move(hook)); }
  void sync();

  // --- the debug dump ---
  // Sections beyond the engine's own (e.g. "statics", "audio"), each produced on demand.
  void addDumpSection(std::string name, std::function<nlohmann::json()> producer);
  nlohmann::json dump(const std::string& label);

 private:
  friend class Component;
  friend class Object;
  friend class SceneManager;

  void wake(Object& object);           // onCreate/onEnable for components now live
  void onActivationChanged(Object& object, bool wasActive);
  void listMoved(Object& object);
  void componentEnabledChanged(Component& c, bool wasLive);
  void join(Component& c);              // adds to the run list (at the next frame's start)
  void mergeNewComponents();
  void runFirstFrames();
  template <class Hook>
  void runPass(const std::vector<Component*>& list, Hook hook);
  void destroyPending();
  // Frees this round's leaving objects (in creation order) from objects_.
  void eraseLeavingObjects(const std::vector<Object*>& leaving);
  void finalDestroy(Object& object);
  void applySceneSwitch();
  void buildScene(int index, bool staged);
  void deliverTrigger(Component& c, Collider& other, bool entered);

  Time time_;
  WallClock wallClock_;
  Scheduler scheduler_;
  SceneManager scenes_{*this};
  InputState input_;
  Random random_;

  std::vector<std::unique_ptr<Object>> objects_;  // creation order
  IdTable byId_;
  uint64_t nextId_ = 1;
  uint64_t nextSeq_ = 1;
  uint64_t objectsCreated_ = 0;
  int batchDepth_ = 0;
  bool buildingStaged_ = false;
  std::vector<Object*> batch_;

  // Run lists, each sorted by (runOrder, creation order): every joined component, and those
  // of them that have each every-frame hook or are still waiting for their first frame.
  std::vector<Component*> runList_;
  std::vector<Component*> frameList_, physicsList_, lateList_, unstarted_;
  std::vector<Component*> newComponents_;
  std::vector<Component*> passScratch_;
  std::vector<Object*> moved_;  // see takeMovedObjects
  bool pendingDestroy_ = false;
  uint64_t destructions_ = 0;
  std::vector<Object*> dyingObjects_;        // marked for destruction, not yet gone
  std::vector<Component*> dyingComponents_;  // destroyed one by one, not yet gone
  std::vector<Object*> roundObjects_;        // scratch of destroyPending
  std::vector<std::pair<Object*, Component*>> roundComponents_;
  std::vector<Component*> roundGone_;
  bool quitRequested_ = false;

  std::unordered_map<std::type_index, void*> services_;
  std::vector<EngineSystem*> systems_;
  std::vector<std::function<void()>> syncHooks_;
  std::vector<std::pair<std::string, std::function<nlohmann::json()>>> dumpSections_;
  struct DelayedDestroy {
    ObjectRef object;
    double due;
  };
  std::vector<DelayedDestroy> delayedDestroys_;
  std::vector<Object*> stagedBatch_;

 public:
  // Used by the physics layer to hand a contact to a component between steps.
  void sendTrigger(Component& c, Collider& other, bool entered) { deliverTrigger(c, other, entered); }
};

}  // namespace kelvora
