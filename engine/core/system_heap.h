#pragma once
// SystemHeap: settings of the C library's heap, where it is the C library's (glibc) and not a
// sanitizer's; elsewhere every call does nothing.
namespace kelvora {

struct SystemHeap {
  // Gives the heap's free pages back to the system (after a big user of memory has gone).
  static void giveBackFreePages();
};

}  // namespace kelvora
