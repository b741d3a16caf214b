#pragma once
// MixFence: tells the main thread when the audio thread can no longer be looking at an
// object it has just unhooked (a source taken off the mixer, a clip taken off a source).
// The audio thread brackets each mix with enter()/leave() (two atomic stores, no lock);
// the main thread hands unhooked objects to retire(), which keeps them alive until every
// mix that might have seen them has finished, and frees them in collect().
//
// Why this is sound: the main thread first clears the pointer the audio thread reads,
// then reads the completed-mix count and the mixing flag (all sequentially consistent).
// A mix that starts after the clear cannot see the object; one that started before it
// has finished once the completed count passes the value read, or already had if the
// flag reads false.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace kelvora {

class MixFence {
 public:
  // Audio thread, around one mix.
  void enter() { mixing_.store(true, std::memory_order_seq_cst); }
  void leave() {
    completed_.fetch_add(1, std::memory_order_seq_cst);
    mixing_.store(false, std::memory_order_seq_cst);
  }

  // Main thread: `object` is no longer reachable by a new mix; free it once no running
  // mix can still hold it. Frees at once when no mix is running.
  void retire(std::shared_ptr<const void> object);
  // Main thread: frees every retired object that is now safe to free.
  void collect();
  // Objects still held back.
  size_t pending() const;

 private:
  std::atomic<uint64_t> completed_{0};
  std::atomic<bool> mixing_{false};
  mutable std::mutex mutex_;  // guards retired_; never taken by the audio thread
  std::vector<std::pair<uint64_t, std::shared_ptr<const void>>> retired_;
};

}  // namespace kelvora
