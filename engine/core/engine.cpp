#include "engine/core/engine.h"

#include <algorithm>
#include <array>

#include "engine/core/log.h"

namespace kelvora {

namespace {

// A LIFO of objects for walking a subtree: on the C++ stack up to kInline entries, spilling
// to the heap only beyond, so walks of ordinary subtrees allocate nothing.
class ObjectStack {
 public:
  bool empty() const { return size_ == 0 && spill_.empty(); }
  void push(Object* o) {
    if (size_ < kInline && spill_.empty())
      inline_[size_++] = o;
    else
      spill_.push_back(o);
  }
  Object* pop() {
    if (!spill_.empty()) {
      Object* o = spill_.back();
      spill_.pop_back();
      return o;
    }
    return inline_[--size_];
  }

 private:
  static constexpr size_t kInline = 256;
  std::array<Object*, kInline> inline_;
  size_t size_ = 0;
  std::vector<Object*> spill_;
};

}  // namespace

Engine::Engine() {
  for (auto* list : {&runList_, &frameList_, &physicsList_, &lateList_, &passScratch_}) list->reserve(1024);
  unstarted_.reserve(256);
  moved_.reserve(256);
}

Engine::~Engine() {
  // Tear down every object so components see onDestroy while the engine still exists.
  for (auto& o : objects_)
    if (!o->destroyed_) {
      o->destroyed_ = true;
      dyingObjects_.push_back(o.get());
    }
  for (auto& o : objects_)
    for (auto& c : o->components_) c->destroyed_ = true;
  pendingDestroy_ = true;
  destroyPending();
}

// The frame. Each phase comes where it does for a reason:
//  1. Input first, so every hook of the frame sees the same touches and keys; UI systems take
//     the pointer before game code reads it.
//  2. Components that joined since the last frame get their first frame now, before any other
//     hook of theirs, so their set-up (including a time-scale change) applies to this frame.
//  3. Physics runs in fixed steps of game time for the time accrued, with trigger contacts
//     delivered inside each step; zero steps while the time scale is 0. Then the drawing
//     poses of moving bodies are blended for the time left over (only drawing reads them).
//  4. onFrame: the every-frame game logic, seeing this frame's physics results.
//  5. Delayed calls and timed sequences, after onFrame, so a call scheduled "in 0 s" by onFrame
//     runs in the same frame but after every component's onFrame.
//  6. onLateFrame: followers and cameras, after everything has moved.
//  7. Deferred destruction at one fixed point, so no pass ever meets a half-destroyed object.
//  8. Render what the frame produced.
//  9. Scene switch last, so the whole frame ran against one consistent scene.
void Engine::runFrame(double realSeconds) {
  // Time for this frame. A long stall (debugger, slow disk) counts as at most 1/3 s.
  const double real = std::clamp(realSeconds, 0.0, 1.0 / 3.0);
  time_.frameCount_++;
  time_.unscaledDeltaTime_ = real;
  time_.realTime_ += real;
  time_.deltaTime_ = real * time_.timeScale_;
  time_.gameTime_ += time_.deltaTime_;
  wallClock_.tick(real);

  // 1. input (already polled into input_ by the backend)
  for (EngineSystem* s : systems_) s->afterInput(*this);

  // 2. first frames
  mergeNewComponents();
  runFirstFrames();

  // 3. physics steps
  time_.physicsAccumulator_ += time_.deltaTime_;
  int steps = 0;
  while (time_.physicsAccumulator_ >= Time::kFixedStep - 1e-9 && steps < 16) {
    time_.physicsAccumulator_ -= Time::kFixedStep;
    ++steps;
    time_.inPhysicsStep_ = true;
    for (EngineSystem* s : systems_) s->beforePhysicsStep(*this);
    runPass(physicsList_, [](Component& c) { c.onPhysicsStep(); });
    for (EngineSystem* s : systems_) s->physicsStep(*this, Time::kFixedStep);
    time_.inPhysicsStep_ = false;
  }
  if (steps == 16) time_.physicsAccumulator_ = 0;
  for (EngineSystem* s : systems_) s->afterPhysics(*this);

  // 4. every-frame hooks
  runPass(frameList_, [](Component& c) { c.onFrame(); });

  // 5. delayed calls, timed sequences, delayed destruction
  scheduler_.runDue(time_);
  if (!delayedDestroys_.empty()) {
    for (auto& d : delayedDestroys_)
      if (d.due <= time_.gameTime_)
        if (Object* o = d.object.get()) destroy(*o);
    std::erase_if(delayedDestroys_, [this](const DelayedDestroy& d) { return d.due <= time_.gameTime_ || !d.object; });
  }

  // 6. late hooks
  runPass(lateList_, [](Component& c) { c.onLateFrame(); });

  // 7. deferred destruction
  destroyPending();

  // 8. render
  for (EngineSystem* s : systems_) s->render(*this);

  // 9. scene switch
  applySceneSwitch();
}

template <class Hook>
void Engine::runPass(const std::vector<Component*>& list, Hook hook) {
  // Iterate over a snapshot: components created during the pass join at the next frame,
  // components destroyed during it are skipped from then on.
  passScratch_.assign(list.begin(), list.end());
  for (Component* c : passScratch_)
    if (c->started_ && c->isActiveAndEnabled()) hook(*c);
}

void Engine::mergeNewComponents() {
  if (newComponents_.empty()) return;
  for (Component* c : newComponents_) {
    if (c->destroyed_) continue;
    const int order = c->runOrder();
    auto insert = [c, order](std::vector<Component*>& list) {
      auto pos = std::upper_bound(list.begin(), list.end(), c, [order](Component* a, Component* b) {
        const int ob = b->runOrder();
        return order != ob ? order < ob : a->seq_ < b->seq_;
      });
      list.insert(pos, c);
    };
    insert(runList_);
    if (c->hooks_ & HookFrame) insert(frameList_);
    if (c->hooks_ & HookPhysicsStep) insert(physicsList_);
    if (c->hooks_ & HookLateFrame) insert(lateList_);
    if (!c->started_) insert(unstarted_);
  }
  newComponents_.clear();
}

void Engine::runFirstFrames() {
  if (unstarted_.empty()) return;
  passScratch_.assign(unstarted_.begin(), unstarted_.end());
  for (Component* c : passScratch_)
    if (!c->started_ && c->isActiveAndEnabled()) {
      c->started_ = true;
      c->onFirstFrame();
    }
  std::erase_if(unstarted_, [](Component* c) { return c->started_ || c->destroyed_; });
}

void Engine::join(Component& c) {
  if (c.joined_) return;
  c.joined_ = true;
  newComponents_.push_back(&c);
}

void Engine::wake(Object& object) {
  if (object.staged_ || object.destroyed_ || !object.awake_) return;
  // Index loop: onCreate may add components to this very object.
  for (size_t i = 0; i < object.components_.size(); ++i) {
    Component& c = *object.components_[i];
    if (!c.isActiveAndEnabled()) continue;
    if (!c.created_) {
      c.created_ = true;
      c.onCreate();
    }
    if (c.isActiveAndEnabled() && !c.enabledHook_) {
      c.enabledHook_ = true;
      c.onEnable();
    }
    if (!c.destroyed_) join(c);
  }
}

void Engine::onActivationChanged(Object& object, bool wasActive) {
  if (!object.awake_ || object.staged_) return;
  const bool nowActive = object.activeInHierarchy();
  if (wasActive == nowActive) return;
  ObjectStack stack;
  stack.push(&object);
  while (!stack.empty()) {
    Object* o = stack.pop();
    // Below the object that changed, children whose own flag is off were and stay inactive.
    if (o->destroyed_ || (o != &object && !o->activeSelf_)) continue;
    if (nowActive) {
      wake(*o);
    } else {
      for (auto& c : o->components_) {
        if (c->enabledHook_) {
          c->enabledHook_ = false;
          c->onDisable();
        }
        scheduler_.stopAll(*c);  // sequences stop with their object; delayed calls go on
      }
    }
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push(*it);
  }
}

void Engine::componentEnabledChanged(Component& c, bool wasLive) {
  if (!c.object_->awake_ || c.object_->staged_) return;
  const bool live = c.isActiveAndEnabled();
  if (live == wasLive) return;
  if (live) {
    wake(*c.object_);
  } else if (c.enabledHook_) {
    c.enabledHook_ = false;
    c.onDisable();
  }
}

Object& Engine::createObject(std::string name, Object* parent) {
  auto owned = std::unique_ptr<Object>(new Object());
  Object& o = *owned;
  o.engine_ = this;
  o.id_ = nextId_++;
  o.seq_ = nextSeq_++;
  ++objectsCreated_;
  o.name_ = std::move(name);
  o.staged_ = buildingStaged_;
  objects_.push_back(std::move(owned));
  byId_.insert(o.id_, &o);
  if (parent) {
    o.parent_ = parent;
    o.activeInHierarchy_ = parent->activeInHierarchy_;
    parent->children_.push_back(&o);
  }
  if (batchDepth_ > 0)
    batch_.push_back(&o);
  else
    o.awake_ = true;
  return o;
}

void Engine::beginBatch() { ++batchDepth_; }

void Engine::endBatch() {
  if (batchDepth_ == 0 || --batchDepth_ > 0) return;
  std::vector<Object*> batch;
  batch.swap(batch_);
  for (Object* o : batch) o->awake_ = true;
  for (Object* o : batch)
    if (!o->destroyed_ && o->activeInHierarchy()) wake(*o);
}

Object& Engine::instantiate(const Template& tmpl, Object* parent) {
  beginBatch();
  Object& o = tmpl(*this);
  if (parent) o.setParent(parent, false);
  endBatch();
  return o;
}

void Engine::destroy(Object& object) {
  if (object.destroyed_) return;
  ++destructions_;
  ObjectStack stack;
  stack.push(&object);
  while (!stack.empty()) {
    Object* o = stack.pop();
    o->destroyed_ = true;
    dyingObjects_.push_back(o);
    for (auto& c : o->components_) {
      c->destroyed_ = true;
      scheduler_.forget(*c);
    }
    for (Object* child : o->children_) stack.push(child);
  }
  pendingDestroy_ = true;
}

void Engine::destroy(Object& object, double seconds) {
  if (seconds <= 0) return destroy(object);
  delayedDestroys_.push_back({ObjectRef(&object), time_.gameTime_ + seconds});
}

void Engine::destroy(Component& component) {
  if (component.destroyed_) return;
  component.destroyed_ = true;
  ++destructions_;
  dyingComponents_.push_back(&component);
  scheduler_.forget(component);
  pendingDestroy_ = true;
}

void Engine::finalDestroy(Object& object) {
  for (auto& c : object.components_) {
    if (c->enabledHook_) {
      c->enabledHook_ = false;
      c->onDisable();
    }
    if (c->created_) c->onDestroy();
    scheduler_.forget(*c);  // onDestroy may have scheduled work; drop it
  }
}

void Engine::destroyPending() {
  // onDestroy may destroy further objects: repeat until nothing is pending.
  for (int round = 0; pendingDestroy_ && round < 8; ++round) {
    pendingDestroy_ = false;
    // This round's share, in creation order (objects, then components by their object); hooks
    // below may mark more for the next round.
    std::vector<Object*>& dying = roundObjects_;
    std::vector<std::pair<Object*, Component*>>& dyingComponents = roundComponents_;
    dying.clear();
    dyingComponents.clear();
    dying.swap(dyingObjects_);
    for (Component* c : dyingComponents_)
      if (!c->object_->destroyed_) dyingComponents.push_back({c->object_, c});  // else it goes with its object
    dyingComponents_.clear();
    std::sort(dying.begin(), dying.end(), [](const Object* a, const Object* b) { return a->seq_ < b->seq_; });
    for (Object* o : dying) o->leaving_ = true;
    std::sort(dyingComponents.begin(), dyingComponents.end(), [](const auto& a, const auto& b) {
      return a.first->seq_ != b.first->seq_ ? a.first->seq_ < b.first->seq_ : a.second->seq_ < b.second->seq_;
    });
    for (auto [o, c] : dyingComponents) {
      if (c->enabledHook_) {
        c->enabledHook_ = false;
        c->onDisable();
      }
      if (c->created_) c->onDestroy();
      scheduler_.forget(*c);
    }
    for (Object* o : dying) finalDestroy(*o);

    // Out of the run lists. A few leaving components (the usual frame) are looked for by
    // address, so the long lists are walked without touching each component; many, or the last
    // round, go by their flags. Either way every destroyed one is gone once the rounds end:
    // components destroyed by this round's hooks are in the next round's share.
    std::vector<Component*>& gone = roundGone_;
    gone.clear();
    unsigned goneHooks = 0;
    for (auto [o, c] : dyingComponents) gone.push_back(c);
    for (Object* o : dying)
      for (auto& c : o->components_) gone.push_back(c.get());
    for (Component* c : gone) goneHooks |= c->hooks_;
    constexpr size_t kFewGone = 16;
    const bool byAddress = gone.size() <= kFewGone && round + 1 < 8;
    auto isGone = [&gone, byAddress](Component* c) {
      return byAddress ? std::find(gone.begin(), gone.end(), c) != gone.end() : c->destroyed_;
    };
    auto prune = [&](std::vector<Component*>& list, unsigned hook) {
      if (!byAddress || hook == 0 || (goneHooks & hook)) std::erase_if(list, isGone);
    };
    prune(runList_, 0);
    prune(frameList_, HookFrame);
    prune(physicsList_, HookPhysicsStep);
    prune(lateList_, HookLateFrame);
    prune(unstarted_, 0);
    prune(newComponents_, 0);
    std::erase_if(moved_, [](Object* o) { return o->destroyed_; });
    for (auto [o, c] : dyingComponents)
      std::erase_if(o->components_, [c = c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    for (Object* o : dying) {
      if (o->parent_ && !o->parent_->destroyed_) std::erase(o->parent_->children_, o);
      byId_.erase(o->id_);
    }
    // Only this round's: objects that hooks destroyed meanwhile get theirs in the next round.
    std::erase_if(batch_, [](Object* o) { return o->leaving_; });
    eraseLeavingObjects(dying);
  }
}

void Engine::eraseLeavingObjects(const std::vector<Object*>& leaving) {
  // objects_ is in creation order, as `leaving` is: a few are found by a search on their
  // sequence numbers, many by one pass over their flags.
  constexpr size_t kFewLeaving = 16;
  if (leaving.size() > kFewLeaving) {
    std::erase_if(objects_, [](const std::unique_ptr<Object>& o) { return o->leaving_; });
    return;
  }
  for (Object* o : leaving) {
    auto at = std::lower_bound(objects_.begin(), objects_.end(), o->seq_,
                               [](const std::unique_ptr<Object>& p, uint64_t s) { return p->seq_ < s; });
    if (at == objects_.end() || at->get() != o) {
      std::erase_if(objects_, [](const std::unique_ptr<Object>& p) { return p->leaving_; });
      return;
    }
    objects_.erase(at);
  }
}

void Engine::listMoved(Object& object) {
  object.listedAsMoved_ = true;
  moved_.push_back(&object);
}

void Engine::takeMovedObjects(std::vector<Object*>& out) {
  for (Object* o : moved_) o->listedAsMoved_ = false;
  out.clear();
  out.swap(moved_);
}

Object* Engine::findObjectById(uint64_t id) const {
  return byId_.find(id);
}

Object* Engine::find(std::string_view path) const {
  const size_t slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  for (auto& o : objects_) {
    if (o->destroyed_ || o->staged_ || o->parent_ || o->name_ != head) continue;
    if (slash == std::string_view::npos) return o.get();
    if (Object* found = o->find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

Component* Engine::findFirstByClass(std::string_view className) const {
  for (auto& o : objects_) {
    if (o->destroyed_ || o->staged_ || !o->activeInHierarchy()) continue;
    for (auto& c : o->components_)
      if (c->className() == className && c->isActiveAndEnabled()) return c.get();
  }
  return nullptr;
}

void Engine::setAppPaused(bool paused) {
  passScratch_.assign(runList_.begin(), runList_.end());
  for (Component* c : passScratch_)
    if (c->created_ && c->isActiveAndEnabled()) c->onAppPause(paused);
  if (paused) sync();
}

void Engine::setAppFocused(bool focused) {
  passScratch_.assign(runList_.begin(), runList_.end());
  for (Component* c : passScratch_)
    if (c->created_ && c->isActiveAndEnabled()) c->onAppFocus(focused);
  if (!focused) sync();
}

void Engine::addSystem(EngineSystem* system) {
  const int order = system->order();
  auto at = std::find_if(systems_.begin(), systems_.end(), [order](EngineSystem* s) { return s->order() > order; });
  systems_.insert(at, system);
}

void Engine::removeSystem(EngineSystem* system) { std::erase(systems_, system); }

void Engine::sync() {
  for (auto& hook : syncHooks_) hook();
}

void Engine::deliverTrigger(Component& c, Collider& other, bool entered) {
  if (!c.created_ || !c.isActiveAndEnabled()) return;
  if (entered)
    c.onTriggerEntered(other);
  else
    c.onTriggerLeft(other);
}

void Engine::buildScene(int index, bool staged) {
  const SceneEntry& entry = scenes_.list_[static_cast<size_t>(index)];
  buildingStaged_ = staged;
  scenes_.buildingIndex_ = index;
  beginBatch();
  entry.build(*this);
  scenes_.buildingIndex_ = -1;
  buildingStaged_ = false;
  if (staged) {
    // Keep the batch for the switch: staged objects wake only then.
    std::vector<Object*> batch;
    batch.swap(batch_);
    --batchDepth_;
    stagedBatch_ = std::move(batch);
  } else {
    endBatch();
  }
}

void Engine::startScene(int index) {
  scenes_.load(index);
  applySceneSwitch();
}

void Engine::applySceneSwitch() {
  auto destroyCurrentScene = [this] {
    for (auto& o : objects_)
      if (!o->staged_ && !o->parent_ && !o->persistent_) destroy(*o);
    destroyPending();
  };

  if (scenes_.pendingIndex_ >= 0) {
    const int index = std::exchange(scenes_.pendingIndex_, -1);
    // A direct load replaces a background load in progress.
    if (scenes_.background_) {
      for (Object* o : stagedBatch_) destroy(*o);
      stagedBatch_.clear();
      scenes_.background_.reset();
    }
    destroyCurrentScene();
    scenes_.activeIndex_ = index;
    buildScene(index, false);
    for (EngineSystem* s : systems_) s->sceneLoaded(*this);
    sync();
    return;
  }

  auto& bg = scenes_.background_;
  if (!bg) return;
  if (!bg->built_) {
    buildScene(bg->index_, true);
    bg->built_ = true;
    bg->progress_ = 0.9f;
    return;
  }
  if (!bg->allowSwitch_) return;
  destroyCurrentScene();
  scenes_.activeIndex_ = bg->index_;
  std::vector<Object*> batch = std::move(stagedBatch_);
  stagedBatch_.clear();
  for (Object* o : batch) {
    o->staged_ = false;
    o->awake_ = true;
  }
  for (Object* o : batch)
    if (!o->destroyed_ && o->activeInHierarchy()) wake(*o);
  bg->progress_ = 1.0f;
  bg->done_ = true;
  bg.reset();
  for (EngineSystem* s : systems_) s->sceneLoaded(*this);
  sync();
}

void Engine::addDumpSection(std::string name, std::function<nlohmann::json()> producer) {
  for (auto& [n, p] : dumpSections_)
    if (n == name) {
      p = std::move(producer);
      return;
    }
  dumpSections_.emplace_back(std::move(name), std::move(producer));
}

nlohmann::json Engine::dump(const std::string& label) {
  nlohmann::json out;
  out["label"] = label;
  out["frame"] = time_.frameCount_;
  out["scene"] = {{"index", scenes_.activeIndex()}, {"name", scenes_.activeName()}};
  out["timeScale"] = time_.timeScale_;
  out["realTime"] = time_.realTime_;
  out["gameTime"] = time_.gameTime_;
  for (auto& [name, producer] : dumpSections_) out[name] = producer();
  nlohmann::json objects = nlohmann::json::array();
  for (auto& o : objects_) {
    if (o->destroyed_ || o->staged_ || !o->activeInHierarchy()) continue;
    const glm::vec3 p = o->position();
    nlohmann::json entry = {{"path", o->path()}, {"tag", o->tag_}, {"position", {p.x, p.y, p.z}}};
    for (auto& c : o->components_)
      if (c->isActiveAndEnabled() || (c->dumpsWhileDisabled() && !c->isDestroyed())) c->dumpState(entry);
    objects.push_back(std::move(entry));
  }
  out["objects"] = std::move(objects);
  nlohmann::json log = nlohmann::json::array();
  for (auto& line : Log::takeLines())
    log.push_back({{"level", line.level == LogLevel::Error     ? "error"
                             : line.level == LogLevel::Warning ? "warning"
                                                               : "info"},
                   {"text", line.text}});
  out["log"] = std::move(log);
  return out;
}

}  // namespace kelvora
