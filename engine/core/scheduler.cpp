#include "engine/core/scheduler.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/time.h"

namespace kelvora {

Scheduler::Scheduler() {
  // Slots made up front, so that a new high of pending calls takes no deque block mid-frame.
  constexpr uint32_t kSlots = 256;
  freeSlots_.reserve(kSlots);
  for (uint32_t i = 0; i < kSlots; ++i) calls_.emplace_back();
  for (uint32_t id = kSlots; id > 0; --id) freeSlots_.push_back(id);  // slot 1 is taken first
  queue_.reserve(256);
  dueScratch_.reserve(256);
  // A timed effect may start one sequence a frame for seconds on end.
  sequences_.reserve(1024);
}

Scheduler::~Scheduler() {
  for (auto& r : sequences_)
    if (r.handle) r.handle.destroy();
}

// --- delayed calls ---

bool Scheduler::later(uint32_t a, uint32_t b) const {
  const Call& x = slot(a);
  const Call& y = slot(b);
  return x.due != y.due ? x.due > y.due : x.order > y.order;
}

void Scheduler::link(Component& owner, uint32_t id) {
  Call& c = slot(id);
  c.owner = &owner;
  c.prevOfOwner = 0;
  c.nextOfOwner = owner.firstCall_;
  if (owner.firstCall_) slot(owner.firstCall_).prevOfOwner = id;
  owner.firstCall_ = id;
}

void Scheduler::unlink(uint32_t id) {
  Call& c = slot(id);
  if (c.prevOfOwner)
    slot(c.prevOfOwner).nextOfOwner = c.nextOfOwner;
  else
    c.owner->firstCall_ = c.nextOfOwner;
  if (c.nextOfOwner) slot(c.nextOfOwner).prevOfOwner = c.prevOfOwner;
  c.prevOfOwner = c.nextOfOwner = 0;
}

void Scheduler::callLater(Component& owner, std::string_view name, double dueGameTime, double interval,
                          std::function<void()> fn) {
  uint32_t id;
  if (!freeSlots_.empty()) {
    id = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    calls_.emplace_back();
    id = static_cast<uint32_t>(calls_.size());
  }
  Call& c = slot(id);
  c.due = dueGameTime;
  c.order = nextCallOrder_++;
  c.name.assign(name);  // keeps the slot's buffer
  c.interval = interval;
  c.fn = std::move(fn);
  c.cancelled = false;
  link(owner, id);
  queue_.push_back(id);
  std::push_heap(queue_.begin(), queue_.end(), [this](uint32_t a, uint32_t b) { return later(a, b); });
  ++liveCalls_;
}

// Takes a pending call off its owner's list; its slot stays queued until it falls due.
void Scheduler::cancel(uint32_t id) {
  Call& c = slot(id);
  if (c.cancelled) return;
  unlink(id);
  c.cancelled = true;
  --liveCalls_;
}

void Scheduler::cancelCall(Component& owner, std::string_view name) {
  for (uint32_t id = owner.firstCall_; id;) {
    const uint32_t next = slot(id).nextOfOwner;
    if (slot(id).name == name) cancel(id);
    id = next;
  }
}

void Scheduler::cancelAllCalls(Component& owner) {
  while (owner.firstCall_) cancel(owner.firstCall_);
}

bool Scheduler::isCallPending(const Component& owner, std::string_view name) const {
  for (uint32_t id = owner.firstCall_; id; id = slot(id).nextOfOwner)
    if (slot(id).name == name) return true;
  return false;
}

void Scheduler::release(uint32_t id) {
  cancel(id);
  Call& c = slot(id);
  c.fn = nullptr;  // lets go of what it captured
  c.owner = nullptr;
  freeSlots_.push_back(id);
}

// --- sequences and timers ---

void Scheduler::arm(Running& r, const Time& time) {
  const auto& p = r.handle.promise();
  r.clock = p.clock;
  switch (p.clock) {
    case WaitClock::Scaled: r.deadline = time.gameTime() + p.seconds; break;
    case WaitClock::Real: r.deadline = time.realTime() + p.seconds; break;
    case WaitClock::NextFrame:
    case WaitClock::None: r.frame = time.frameCount(); break;
  }
}

bool Scheduler::ready(const Running& r, const Time& time) const {
  switch (r.clock) {
    case WaitClock::Scaled: return time.gameTime() >= r.deadline;
    case WaitClock::Real: return time.realTime() >= r.deadline;
    case WaitClock::NextFrame:
    case WaitClock::None: return time.frameCount() > r.frame;
  }
  return true;
}

uint64_t Scheduler::start(Component& owner, Sequence sequence, std::string_view name, const Time& time) {
  Sequence::Handle h = sequence.release();
  if (!h) return 0;
  const uint64_t id = nextSequenceId_++;
  sequences_.push_back(Running{id, &owner, std::string(name), h});
  // Run at once up to the first wait; look the entry up again afterwards, the body may have
  // started other sequences (growing the vector) or stopped this one.
  Sequence::Handle outer = std::exchange(running_, h);
  h.resume();
  running_ = outer;
  auto it = std::find_if(sequences_.begin(), sequences_.end(), [id](const Running& r) { return r.id == id; });
  if (it == sequences_.end()) return id;
  if (h.done() || it->stopped) {
    h.destroy();
    it->handle = {};
    it->stopped = true;
    sweep();
    return id;
  }
  arm(*it, time);
  return id;
}

uint64_t Scheduler::startTimer(Component& owner, double seconds, TimerFn fn, std::string_view name,
                               const Time& time) {
  const uint64_t id = nextSequenceId_++;
  Running& r = sequences_.emplace_back(Running{id, &owner, {}, {}});
  r.name.assign(name);
  r.timer = fn;
  r.clock = WaitClock::Scaled;
  r.deadline = time.gameTime() + seconds;
  return id;
}

void Scheduler::stop(uint64_t sequenceId) {
  for (auto& r : sequences_)
    if (r.id == sequenceId) r.stopped = true;
  sweep();
}

void Scheduler::stop(const Component& owner, std::string_view name) {
  // Flag first, sweep once: sweeping inside the loop would erase under the loop's feet.
  for (auto& r : sequences_)
    if (r.owner == &owner && r.name == name) r.stopped = true;
  sweep();
}

void Scheduler::stopAll(const Component& owner) {
  bool any = false;
  for (auto& r : sequences_)
    if (r.owner == &owner) any = r.stopped = true;
  if (any) sweep();
}

void Scheduler::forget(Component& owner) {
  cancelAllCalls(owner);
  stopAll(owner);
}

bool Scheduler::isRunning(uint64_t sequenceId) const {
  return std::any_of(sequences_.begin(), sequences_.end(),
                     [sequenceId](const Running& r) { return r.id == sequenceId && !r.stopped; });
}

void Scheduler::sweep() {
  if (inRunDue_) return;
  for (auto& r : sequences_)
    if (r.stopped && r.handle && r.handle != running_) {
      r.handle.destroy();
      r.handle = {};
    }
  std::erase_if(sequences_, [](const Running& r) { return r.stopped && !r.handle; });
}

void Scheduler::runDue(const Time& time) {
  inRunDue_ = true;

  // Delayed calls: everything due now that existed when the phase began, in due order.
  const uint64_t orderAtStart = nextCallOrder_;
  auto cmp = [this](uint32_t a, uint32_t b) { return later(a, b); };
  dueScratch_.clear();
  while (!queue_.empty() && slot(queue_.front()).due <= time.gameTime() && slot(queue_.front()).order < orderAtStart) {
    std::pop_heap(queue_.begin(), queue_.end(), cmp);
    dueScratch_.push_back(queue_.back());
    queue_.pop_back();
  }
  for (uint32_t id : dueScratch_) {
    // The slot never moves (a deque), so fn may schedule and cancel calls while it runs.
    if (!slot(id).cancelled) slot(id).fn();
    Call& c = slot(id);
    if (!c.cancelled && c.interval > 0) {
      c.due += c.interval;
      c.order = nextCallOrder_++;
      queue_.push_back(id);
      std::push_heap(queue_.begin(), queue_.end(), cmp);
    } else {
      release(id);
    }
  }

  // Sequences: each resumes at most once per phase; those started now wait for the next frame.
  const size_t count = sequences_.size();
  for (size_t i = 0; i < count; ++i) {
    if (sequences_[i].stopped || !ready(sequences_[i], time)) continue;
    if (TimerFn fn = sequences_[i].timer) {
      // Over before the call, which may start others (growing the vector).
      sequences_[i].stopped = true;
      sequences_[i].timer = nullptr;
      fn(*sequences_[i].owner);
      continue;
    }
    Sequence::Handle h = sequences_[i].handle;
    if (!h) continue;
    running_ = h;
    h.resume();
    running_ = {};
    Running& r = sequences_[i];
    if (h.done() || r.stopped) {
      h.destroy();
      r.handle = {};
      r.stopped = true;
    } else {
      arm(r, time);
    }
  }
  inRunDue_ = false;
  sweep();
}

}  // namespace kelvora
