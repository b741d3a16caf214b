#include "engine/core/sequence_frames.h"

#include <array>
#include <mutex>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
// A pooled frame is off limits while it waits on a free list, but for its link.
#define KELVORA_FRAME_UNUSED(p, n) ASAN_POISON_MEMORY_REGION(reinterpret_cast<char*>(p) + sizeof(void*), (n) - sizeof(void*))
#define KELVORA_FRAME_IN_USE(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define KELVORA_FRAME_UNUSED(p, n) ((void)(p), (void)(n))
#define KELVORA_FRAME_IN_USE(p, n) ((void)(p), (void)(n))
#endif

namespace kelvora {

namespace {

constexpr std::size_t kGrain = 64;  // bytes between size classes
constexpr std::size_t kClasses = 32;  // so frames up to 2 KiB are pooled
constexpr std::size_t kBatch = 16;  // frames taken from the heap at once when a class runs dry

struct FreeFrame {
  FreeFrame* next;
};

struct Pool {
  std::mutex mutex;
  std::array<FreeFrame*, kClasses> free{};
};

Pool& pool() {
  static Pool* p = new Pool;  // never destroyed: a sequence may end during static destruction
  return *p;
}

// The class of a frame of `size` bytes; kClasses when it is too big to pool.
std::size_t classOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / kGrain; }

}  // namespace

void* allocateSequenceFrame(std::size_t size) {
  const std::size_t c = classOf(size);
  if (c >= kClasses) return ::operator new(size);
  Pool& p = pool();
  std::lock_guard lock(p.mutex);
  if (!p.free[c]) {
    const std::size_t bytes = (c + 1) * kGrain;
    auto* block = static_cast<unsigned char*>(::operator new(bytes * kBatch));
    for (std::size_t i = kBatch; i-- > 0;) {
      auto* f = reinterpret_cast<FreeFrame*>(block + i * bytes);
      f->next = p.free[c];
      p.free[c] = f;
      KELVORA_FRAME_UNUSED(f, bytes);
    }
  }
  FreeFrame* f = p.free[c];
  p.free[c] = f->next;
  KELVORA_FRAME_IN_USE(f, (c + 1) * kGrain);
  return f;
}

void releaseSequenceFrame(void* frame, std::size_t size) noexcept {
  if (!frame) return;
  const std::size_t c = classOf(size);
  if (c >= kClasses) {
    ::operator delete(frame);
    return;
  }
  Pool& p = pool();
  std::lock_guard lock(p.mutex);
  auto* f = static_cast<FreeFrame*>(frame);
  f->next = p.free[c];
  p.free[c] = f;
  KELVORA_FRAME_UNUSED(f, (c + 1) * kGrain);
}

}  // namespace kelvora
