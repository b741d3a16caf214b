#include "engine/core/scheduler.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/time.h"

namespace kelvora {

Scheduler::~Scheduler() {
  while (!calls_.empty()) {
    delete calls_.top();
    calls_.pop();
  }
  for (auto& r : sequences_)
    if (r.handle) r.handle.destroy();
}

void Scheduler::callLater(Component& owner, std::string name, double dueGameTime, double interval,
                          std::function<void()> fn) {
  auto* c = new Call{dueGameTime, nextCallOrder_++, owner.id(), &owner, std::move(name), interval, std::move(fn)};
  calls_.push(c);
  callsByOwner_[&owner].insert(c);
  ++liveCalls_;
}

void Scheduler::cancelCall(const Component& owner, std::string_view name) {
  auto it = callsByOwner_.find(&owner);
  if (it == callsByOwner_.end()) return;
  for (auto c = it->second.begin(); c != it->second.end();) {
    if ((*c)->name == name) {
      (*c)->cancelled = true;
      --liveCalls_;
      c = it->second.erase(c);
    } else {
      ++c;
    }
  }
  if (it->second.empty()) callsByOwner_.erase(it);
}

void Scheduler::cancelAllCalls(const Component& owner) {
  auto it = callsByOwner_.find(&owner);
  if (it == callsByOwner_.end()) return;
  for (Call* c : it->second) {
    c->cancelled = true;
    --liveCalls_;
  }
  callsByOwner_.erase(it);
}

bool Scheduler::isCallPending(const Component& owner, std::string_view name) const {
  auto it = callsByOwner_.find(&owner);
  if (it == callsByOwner_.end()) return false;
  for (const Call* c : it->second)
    if (c->name == name) return true;
  return false;
}

void Scheduler::releaseCall(Call* c) {
  if (!c->cancelled) {
    auto it = callsByOwner_.find(c->owner);
    if (it != callsByOwner_.end()) {
      it->second.erase(c);
      if (it->second.empty()) callsByOwner_.erase(it);
    }
    --liveCalls_;
  }
  delete c;
}

void Scheduler::arm(Running& r, const Time& time) {
  auto& p = r.handle.promise();
  switch (p.clock) {
    case WaitClock::Scaled: p.deadline = time.gameTime() + p.seconds; break;
    case WaitClock::Real: p.deadline = time.realTime() + p.seconds; break;
    case WaitClock::NextFrame:
    case WaitClock::None: p.frame = time.frameCount(); break;
  }
}

bool Scheduler::ready(const Running& r, const Time& time) const {
  const auto& p = r.handle.promise();
  switch (p.clock) {
    case WaitClock::Scaled: return time.gameTime() >= p.deadline;
    case WaitClock::Real: return time.realTime() >= p.deadline;
    case WaitClock::NextFrame:
    case WaitClock::None: return time.frameCount() > p.frame;
  }
  return true;
}

uint64_t Scheduler::start(Component& owner, Sequence sequence, std::string name, const Time& time) {
  Sequence::Handle h = sequence.release();
  if (!h) return 0;
  const uint64_t id = nextSequenceId_++;
  sequences_.push_back(Running{id, &owner, std::move(name), h});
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
  for (auto& r : sequences_)
    if (r.owner == &owner) r.stopped = true;
  sweep();
}

void Scheduler::forget(const Component& owner) {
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
  dueScratch_.clear();
  while (!calls_.empty() && calls_.top()->due <= time.gameTime() && calls_.top()->order < orderAtStart) {
    dueScratch_.push_back(calls_.top());
    calls_.pop();
  }
  for (Call* c : dueScratch_) {
    if (!c->cancelled) c->fn();
    if (!c->cancelled && c->interval > 0) {
      c->due += c->interval;
      c->order = nextCallOrder_++;
      calls_.push(c);
    } else {
      releaseCall(c);
    }
  }

  // Sequences: each resumes at most once per phase; those started now wait for the next frame.
  const size_t count = sequences_.size();
  for (size_t i = 0; i < count; ++i) {
    if (sequences_[i].stopped || !sequences_[i].handle || !ready(sequences_[i], time)) continue;
    Sequence::Handle h = sequences_[i].handle;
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
