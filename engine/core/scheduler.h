#pragma once
// Scheduler: named delayed calls and timed sequences, each owned by one component.
// Delayed calls count scaled game time. Sequences wait on the clock each wait names; a timer
// is a sequence with one wait and one call at its end, run without a coroutine.
// Nothing here ever runs for a destroyed component: its entries are dropped when it dies.
//
// Steady frames allocate nothing here: delayed calls live in pooled slots that are reused
// (each component threads its own through the slots, so finding them needs no map), and the
// queue and the sequence list keep their capacity.
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/sequence.h"

namespace kelvora {

class Component;
class Time;

class Scheduler {
 public:
  // Called with the timer's owner when its wait is over.
  using TimerFn = void (*)(Component&);

  Scheduler();
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // interval <= 0: once.
  void callLater(Component& owner, std::string_view name, double dueGameTime, double interval,
                 std::function<void()> fn);
  void cancelCall(Component& owner, std::string_view name);
  void cancelAllCalls(Component& owner);
  bool isCallPending(const Component& owner, std::string_view name) const;

  // Runs the sequence up to its first wait, then keeps it; returns its id (0 if it ended at once).
  uint64_t start(Component& owner, Sequence sequence, std::string_view name, const Time& time);
  // Like a sequence that waits `seconds` of game time and then calls fn(owner): it resumes in
  // the same place of the sequence phase and is stopped the same ways. Returns its id.
  uint64_t startTimer(Component& owner, double seconds, TimerFn fn, std::string_view name, const Time& time);
  void stop(uint64_t sequenceId);
  void stop(const Component& owner, std::string_view name);
  void stopAll(const Component& owner);
  bool isRunning(uint64_t sequenceId) const;

  // Drops every call and sequence of a component (it is being destroyed).
  void forget(Component& owner);

  // The frame's scheduler phase: due delayed calls in due order, then waiting sequences whose
  // wait is over, in start order. Work added during the phase runs from the next frame on.
  void runDue(const Time& time);

  size_t pendingCalls() const { return liveCalls_; }
  size_t runningSequences() const { return sequences_.size(); }

 private:
  // A delayed call's slot. Slots are numbered from 1; 0 means none.
  struct Call {
    double due = 0;
    uint64_t order = 0;
    Component* owner = nullptr;
    std::string name;
    double interval = 0;
    std::function<void()> fn;
    bool cancelled = false;
    uint32_t nextOfOwner = 0, prevOfOwner = 0;  // the owner's pending calls
  };
  struct Running {
    uint64_t id;
    Component* owner;
    std::string name;
    Sequence::Handle handle;  // null for a timer
    TimerFn timer = nullptr;
    WaitClock clock = WaitClock::None;
    double deadline = 0;   // for the Scaled and Real clocks
    long long frame = 0;   // frame in which the wait began (NextFrame)
    bool stopped = false;
  };

  Call& slot(uint32_t id) { return calls_[id - 1]; }
  const Call& slot(uint32_t id) const { return calls_[id - 1]; }
  bool later(uint32_t a, uint32_t b) const;  // the queue's order: a falls due after b
  void link(Component& owner, uint32_t id);
  void unlink(uint32_t id);
  void cancel(uint32_t id);
  void release(uint32_t id);
  void arm(Running& r, const Time& time);
  bool ready(const Running& r, const Time& time) const;
  void sweep();  // destroys stopped sequences that are not running right now

  std::deque<Call> calls_;   // slots; a deque, so a call running its fn never moves
  std::vector<uint32_t> freeSlots_;
  std::vector<uint32_t> queue_;  // heap of slot ids, soonest first (cancelled ones too, until due)
  std::vector<uint32_t> dueScratch_;
  size_t liveCalls_ = 0;
  uint64_t nextCallOrder_ = 1;
  std::vector<Running> sequences_;
  uint64_t nextSequenceId_ = 1;
  bool inRunDue_ = false;
  Sequence::Handle running_{};  // the sequence whose body is executing, if any
};

}  // namespace kelvora
