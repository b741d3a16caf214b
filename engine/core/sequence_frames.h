#pragma once
// Memory for the frames of timed sequences (coroutines). A sequence started by a trigger or a
// button would otherwise take its frame from the heap in the middle of a frame; here frames are
// rounded up to a size class and kept on that class's free list when the sequence ends, so a
// sequence started again reuses the memory of one that ended before. Frames larger than the
// biggest class come from the heap and go back to it. Thread-safe.
#include <cstddef>

namespace kelvora {

void* allocateSequenceFrame(std::size_t size);
// `size` must be what was asked of allocateSequenceFrame.
void releaseSequenceFrame(void* frame, std::size_t size) noexcept;

}  // namespace kelvora
