#pragma once
// The software GL rasteriser's thread count for a window. Without a GPU (a virtual display,
// a machine with no GL driver) Mesa's llvmpipe rasterises on one worker thread per core; a
// frame then costs about as much CPU as the cores can give, the loop never gets a frame inside
// the refresh period for the pacer to wait in, and the window takes every core. The window
// asks the rasteriser for fewer threads through its documented environment variable, which
// hardware drivers ignore. It must be set before the first GL context is made.
namespace kelvora {

// Rasteriser threads the window asks for: 0 rasterises on the thread that draws, so the
// window's drawing takes at most one core.
inline constexpr int kWindowRasterThreads = 0;

// Sets LP_NUM_THREADS to `threads` unless the environment already sets it (a user's or a
// test's own choice wins). Returns true when it set it.
bool limitSoftwareRasterThreads(int threads);

}  // namespace kelvora
