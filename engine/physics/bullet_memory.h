#pragma once
// Bullet's memory: every allocation Bullet makes goes through a pool of reused blocks, so the
// tree nodes and arrays it makes and frees while bodies move and touch (broadphase
// re-insertions, contact arrays) come from blocks freed before instead of the heap. Small
// requests are rounded up to a size class, carved from slabs (so what Bullet makes together lies
// together) and kept on that class's free list for good; large ones go to the heap and back.
// Thread-safe.
//
// Installed once per process, before Bullet allocates anything (PhysicsWorld's constructor
// calls installBulletMemory; it is idempotent). Blocks come from ::operator new.
#include <cstddef>

namespace kelvora {

void installBulletMemory();

struct BulletMemoryStats {
  size_t heapAllocations = 0;  // slabs and large blocks taken from the heap
  size_t reused = 0;           // requests served from a free list
};
BulletMemoryStats bulletMemoryStats();

}  // namespace kelvora
