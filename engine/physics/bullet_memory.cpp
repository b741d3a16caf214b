#include "engine/physics/bullet_memory.h"

#include <LinearMath/btAlignedAllocator.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <mutex>
#include <new>

namespace kelvora {

namespace {

// Each block starts with a header naming its class, so a free knows where it goes. The header
// keeps the payload 16-byte aligned, as malloc's is (Bullet aligns further on its own).
constexpr size_t kHeader = 16;
constexpr std::array<size_t, 8> kClasses = {32, 64, 128, 256, 512, 1024, 2048, 4096};  // payload bytes
constexpr uint32_t kLarge = 0xffffffffu;

struct FreeBlock {
  FreeBlock* next;
};

struct Pool {
  std::mutex mutex;
  std::array<FreeBlock*, kClasses.size()> free{};
  BulletMemoryStats stats;
};

Pool& pool() {
  static Pool* p = new Pool;  // never destroyed: Bullet objects may outlive static destruction
  return *p;
}

uint32_t classFor(size_t size) {
  for (uint32_t i = 0; i < kClasses.size(); ++i)
    if (size <= kClasses[i]) return i;
  return kLarge;
}

// Blocks of a class are carved from slabs of about kSlab bytes, so the objects Bullet makes
// one after another (a body, its shape, its proxy) lie together in memory.
constexpr size_t kSlab = 64 * 1024;

void* allocate(size_t size) {
  const uint32_t c = classFor(size);
  Pool& p = pool();
  if (c == kLarge) {
    {
      std::lock_guard lock(p.mutex);
      ++p.stats.heapAllocations;
    }
    auto* raw = static_cast<unsigned char*>(::operator new(kHeader + size));
    *reinterpret_cast<uint32_t*>(raw) = c;
    return raw + kHeader;
  }
  std::lock_guard lock(p.mutex);
  if (!p.free[c]) {
    const size_t block = kHeader + kClasses[c];
    const size_t count = std::max<size_t>(8, kSlab / block);
    auto* slab = static_cast<unsigned char*>(::operator new(block * count));
    ++p.stats.heapAllocations;
    // Pushed last to first, so blocks are handed out in address order.
    for (size_t i = count; i-- > 0;) {
      unsigned char* raw = slab + i * block;
      *reinterpret_cast<uint32_t*>(raw) = c;
      auto* b = reinterpret_cast<FreeBlock*>(raw + kHeader);
      b->next = p.free[c];
      p.free[c] = b;
    }
  } else {
    ++p.stats.reused;
  }
  FreeBlock* b = p.free[c];
  p.free[c] = b->next;
  return b;
}

void release(void* ptr) {
  if (!ptr) return;
  unsigned char* raw = static_cast<unsigned char*>(ptr) - kHeader;
  const uint32_t c = *reinterpret_cast<uint32_t*>(raw);
  if (c == kLarge) {
    ::operator delete(raw);
    return;
  }
  Pool& p = pool();  // slabs are never given back: their blocks wait on the free list
  std::lock_guard lock(p.mutex);
  auto* b = static_cast<FreeBlock*>(ptr);
  b->next = p.free[c];
  p.free[c] = b;
}

}  // namespace

void installBulletMemory() {
  static const bool installed = [] {
    btAlignedAllocSetCustom(allocate, release);
    return true;
  }();
  (void)installed;
}

BulletMemoryStats bulletMemoryStats() {
  Pool& p = pool();
  std::lock_guard lock(p.mutex);
  return p.stats;
}

// Before main, so nothing of Bullet's can be allocated by the default allocator first and
// freed by this one.
[[maybe_unused]] const bool kInstalledAtStart = (installBulletMemory(), true);

}  // namespace kelvora
