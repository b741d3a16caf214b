/*
 * Keeps unhooked objects in a list, each with the completed-mix count that releases it. retire()
 * files an object while a mix runs, then calls collect(), which drops the entries that are due.
 * The pointer the audio thread reads must be cleared before retire().
 */
#include "engine/audio/mix_fence.h"

#include <algorithm>

namespace kelvora {

void MixFence::retire(std::shared_ptr<const void> object) {
  if (!object) return;
  const uint64_t seen = completed_.load(std::memory_order_seq_cst);
  const bool mixing = mixing_.load(std::memory_order_seq_cst);
  std::shared_ptr<const void> freeNow;  // dropped outside the lock
  {
    std::lock_guard lock(mutex_);
    if (mixing) {
      // With 7 mixes completed and one running, the object waits for a count of 8 or an idle
      // moment.
      retired_.emplace_back(seen + 1, std::move(object));
    } else {
      freeNow = std::move(object);
    }
  }
  collect();
}

void MixFence::collect() {
  // Declared before the lock, so destructors run after the mutex is released.
  std::vector<std::shared_ptr<const void>> freeNow;
  {
    std::lock_guard lock(mutex_);
    if (retired_.empty()) return;
    const uint64_t done = completed_.load(std::memory_order_seq_cst);
    const bool idle = !mixing_.load(std::memory_order_seq_cst);
    auto keep = std::stable_partition(retired_.begin(), retired_.end(), [&](const auto& entry) {
      return !(idle || done >= entry.first);
    });
    for (auto it = keep; it != retired_.end(); ++it) freeNow.push_back(std::move(it->second));
    retired_.erase(keep, retired_.end());
  }
}

size_t MixFence::pending() const {
  std::lock_guard lock(mutex_);
  return retired_.size();
}

}  // namespace kelvora
