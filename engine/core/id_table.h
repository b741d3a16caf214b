#pragma once
// IdTable: the engine's map from object ids to live objects, read by every ObjectRef::get.
// Open addressing in a power-of-two array with linear probing; an erase shifts the entries
// after it back into place, so lookups never wade through deleted slots. The array doubles at
// half full (only while objects are created) and never shrinks. Id 0 marks an empty slot.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kelvora {

class Object;

class IdTable {
 public:
  explicit IdTable(size_t capacity = 1024) { rebuild(capacity); }

  // The object with this id, or null.
  Object* find(uint64_t id) const {
    if (id == 0) return nullptr;
    for (size_t i = home(id);; i = (i + 1) & mask_) {
      const Slot& s = slots_[i];
      if (s.id == id) return s.object;
      if (s.id == 0) return nullptr;
    }
  }

  // Adds or replaces the entry for `id` (not 0).
  void insert(uint64_t id, Object* object) {
    if (2 * (count_ + 1) > slots_.size()) rebuild(2 * slots_.size());
    size_t i = home(id);
    while (slots_[i].id != 0 && slots_[i].id != id) i = (i + 1) & mask_;
    if (slots_[i].id == 0) ++count_;
    slots_[i] = {id, object};
  }

  // Removes the entry for `id`; none is fine.
  void erase(uint64_t id) {
    if (id == 0) return;
    size_t hole = home(id);
    while (slots_[hole].id != id) {
      if (slots_[hole].id == 0) return;
      hole = (hole + 1) & mask_;
    }
    // Pull back every later entry of the run that the hole now cuts off from its home.
    for (size_t i = (hole + 1) & mask_; slots_[i].id != 0; i = (i + 1) & mask_) {
      const size_t h = home(slots_[i].id);
      const bool reachable = hole <= i ? (h <= hole || h > i) : (h <= hole && h > i);
      if (reachable) {
        slots_[hole] = slots_[i];
        hole = i;
      }
    }
    slots_[hole] = {};
    --count_;
  }

  size_t size() const { return count_; }

 private:
  struct Slot {
    uint64_t id = 0;
    Object* object = nullptr;
  };

  // Ids come in runs; a multiplicative hash spreads them over the whole array.
  size_t home(uint64_t id) const { return static_cast<size_t>((id * 0x9E3779B97F4A7C15ull) >> shift_); }

  void rebuild(size_t capacity) {
    std::vector<Slot> old;
    old.swap(slots_);
    size_t size = 16;
    int bits = 4;
    while (size < capacity) {
      size *= 2;
      ++bits;
    }
    slots_.assign(size, Slot{});
    mask_ = size - 1;
    shift_ = 64 - bits;
    count_ = 0;
    for (const Slot& s : old)
      if (s.id != 0) insert(s.id, s.object);
  }

  std::vector<Slot> slots_;
  size_t mask_ = 0;
  int shift_ = 60;
  size_t count_ = 0;
};

}  // namespace kelvora
