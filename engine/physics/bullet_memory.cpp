#include "engine/physics/bullet_memory.h"

#include <LinearMath/btAlignedAllocator.h>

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

void* allocate(size_t size) {
  const uint32_t c = classFor(size);
  Pool& p = pool();
  {
    std::lock_guard lock(p.mutex);
    if (c != kLarge && p.free[c]) {
      FreeBlock* b = p.free[c];
      p.free[c] = b->next;
      ++p.stats.reused;
      return b;
    }
    ++p.stats.heapAllocations;
  }
  const size_t payload = c == kLarge ? size : kClasses[c];
  auto* raw = static_cast<unsigned char*>(::operator new(kHeader + payload));
  *reinterpret_cast<uint32_t*>(raw) = c;
  return raw + kHeader;
}

void release(void* ptr) {
  if (!ptr) return;
  unsigned char* raw = static_cast<unsigned char*>(ptr) - kHeader;
  const uint32_t c = *reinterpret_cast<uint32_t*>(raw);
  if (c == kLarge) {
    ::operator delete(raw);
    return;
  }
  Pool& p = pool();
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
