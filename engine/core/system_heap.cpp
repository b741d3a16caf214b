#include "engine/core/system_heap.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace kelvora {

namespace {
#if !defined(__GLIBC__) || defined(__SANITIZE_ADDRESS__)
constexpr bool kGlibcHeap = false;  // the address sanitizer's own heap replaces the C library's
#elif defined(__has_feature)
constexpr bool kGlibcHeap = !__has_feature(address_sanitizer);
#else
constexpr bool kGlibcHeap = true;
#endif
}  // namespace

void SystemHeap::giveBackFreePages() {
#if defined(__GLIBC__)
  if constexpr (kGlibcHeap) malloc_trim(0);
#endif
}

}  // namespace kelvora
