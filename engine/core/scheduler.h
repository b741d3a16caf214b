#pragma once
// Scheduler: named delayed calls and timed sequences, each owned by one component.
// Delayed calls count scaled game time. Sequences wait on the clock each wait names.
// Nothing here ever runs for a destroyed component: its entries are dropped when it dies.
#include <cstdint>
#include <functional>
#include <queue>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/sequence.h"

namespace kelvora {

class Component;
class Time;

class Scheduler {
 public:
  Scheduler() = default;
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // interval <= 0: once.
  void callLater(Component& owner, std::string name, double dueGameTime, double interval,
                 std::function<void()> fn);
  void cancelCall(const Component& owner, std::string_view name);
  void cancelAllCalls(const Component& owner);
  bool isCallPending(const Component& owner, std::string_view name) const;

  // Runs the sequence up to its first wait, then keeps it; returns its id (0 if it ended at once).
  uint64_t start(Component& owner, Sequence sequence, std::string name, const Time& time);
  void stop(uint64_t sequenceId);
  void stop(const Component& owner, std::string_view name);
  void stopAll(const Component& owner);
  bool isRunning(uint64_t sequenceId) const;

  // Drops every call and sequence of a component (it is being destroyed).
  void forget(const Component& owner);

  // The frame's scheduler phase: due delayed calls in due order, then waiting sequences whose
  // wait is over, in start order. Work added during the phase runs from the next frame on.
  void runDue(const Time& time);

  size_t pendingCalls() const { return liveCalls_; }
  size_t runningSequences() const { return sequences_.size(); }

 private:
  struct Call {
    double due;
    uint64_t order;
    uint64_t ownerId;
    Component* owner;
    std::string name;
    double interval;
    std::function<void()> fn;
    bool cancelled = false;
  };
  struct CallLater {
    bool operator()(const Call* a, const Call* b) const {
      return a->due != b->due ? a->due > b->due : a->order > b->order;
    }
  };
  struct Running {
    uint64_t id;
    Component* owner;
    std::string name;
    Sequence::Handle handle;
    bool stopped = false;
  };

  void arm(Running& r, const Time& time);
  bool ready(const Running& r, const Time& time) const;
  void releaseCall(Call* c);
  void sweep();  // destroys stopped sequences that are not running right now

  std::priority_queue<Call*, std::vector<Call*>, CallLater> calls_;
  std::unordered_map<const Component*, std::unordered_set<Call*>> callsByOwner_;
  std::vector<Call*> dueScratch_;
  size_t liveCalls_ = 0;
  uint64_t nextCallOrder_ = 1;
  std::vector<Running> sequences_;
  uint64_t nextSequenceId_ = 1;
  bool inRunDue_ = false;
  Sequence::Handle running_{};  // the sequence whose body is executing, if any
};

}  // namespace kelvora
