/*
 * Opens the game's window and drives the frame loop in it. Opening builds the window, then the
 * renderer that draws into it, and hands out a backend only when both exist, so the loop uses them
 * unchecked. Each pass of the loop drains the SDL event queue, runs one engine frame and the
 * hooks, swaps, then waits. Window events change the output size, the pacer's rate and the
 * engine's focus and pause state before that pass's frame runs.
 */
#include "engine/platform/windowed_backend.h"

#include <chrono>
#include <thread>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/software_gl_threads.h"
#include "engine/render/renderer.h"

namespace kelvora {

WindowedBackend::WindowedBackend(Engine& engine) : engine_(engine) {}

std::unique_ptr<WindowedBackend> WindowedBackend::open(Engine& engine, const WindowedOptions& options,
                                                       std::string& why) {
  std::unique_ptr<WindowedBackend> b(new WindowedBackend(engine));
  GlWindowOptions o;
  o.width = options.width;
  o.height = options.height;
  o.fullscreen = options.fullscreen;
  o.title = options.title;
  // Before the context: a software rasteriser reads its thread count once, when it starts.
  limitSoftwareRasterThreads(kWindowRasterThreads);
  b->window_ = GlWindow::open(o, why);
  if (!b->window_) return nullptr;
  const std::string driver = b->window_->driver();
  if (driver == "offscreen" || driver == "dummy") {
    why = "SDL found no display, only its " + driver + " video driver";
    return nullptr;
  }
  try {
    // The renderer's constructor reports failure by throwing; here that becomes the null result
    // and its reason, and destroying b closes the window.
    b->renderer_ = std::make_unique<Renderer>(engine);
  } catch (const std::exception& e) {
    why = e.what();
    return nullptr;
  }
  b->pacer_.setRefreshRate(b->window_->refreshRate());
  // Passes on the initial sizes, since pollEvents does so only when a size event arrives.
  b->resized();
  if (std::string padWhy; !b->input_.startPads(padWhy)) Log::info("no gamepads: " + padWhy);
  return b;
}

WindowedBackend::~WindowedBackend() {
  renderer_.reset();  // GL objects before the context
  window_.reset();
}

void WindowedBackend::resized() {
  // The two sizes differ on a high-DPI display: a 450x800 window may have 900x1600 pixels. Drawing
  // needs pixels, while SDL reports the mouse in window units.
  const glm::ivec2 d = window_->drawableSize();
  const glm::ivec2 w = window_->windowSize();
  renderer_->setOutputSize(d.x, d.y);
  input_.setWindowSize(w.x, w.y);
}

bool WindowedBackend::pollEvents() {
  InputState& in = engine_.input();
  input_.beginFrame(in);
  SDL_Event e;
  bool open = true;
  while (SDL_PollEvent(&e)) {
    // Closing does not cut the loop short: the queue is still drained and endFrame still closes
    // the input frame.
    if (e.type == SDL_QUIT) open = false;
    // Key repeats are left out, or holding F11 would toggle over and over. The press that toggles
    // never reaches the game's input.
    if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat) {
      window_->setFullscreen(!window_->fullscreen());
      continue;
    }
    if (e.type == SDL_WINDOWEVENT) {
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          resized();
          break;
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
          pacer_.setRefreshRate(window_->refreshRate());
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          input_.cancelPress();
          engine_.setAppFocused(false);
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          engine_.setAppFocused(true);
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          // The flag pairs each pause with one resume: SDL also sends SHOWN for a window that was
          // never minimised.
          if (!minimised_) {
            minimised_ = true;
            engine_.setAppPaused(true);
          }
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
          if (minimised_) {
            minimised_ = false;
            engine_.setAppPaused(false);
          }
          break;
        case SDL_WINDOWEVENT_CLOSE:
          open = false;
          break;
        default:
          break;
      }
      continue;
    }
    input_.handle(e, in);
  }
  input_.endFrame(in);
  return open;
}

void WindowedBackend::run() {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point origin = Clock::now();
  auto seconds = [origin](Clock::time_point t) { return std::chrono::duration<double>(t - origin).count(); };
  Uint64 last = SDL_GetPerformanceCounter();
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  while (!engine_.quitRequested()) {
    const Clock::time_point start = Clock::now();
    if (!pollEvents()) break;
    const Uint64 now = SDL_GetPerformanceCounter();
    // Measured from poll to poll, so it includes the previous pass's drawing, swap and wait.
    const double dt = static_cast<double>(now - last) / frequency;
    last = now;
    engine_.runFrame(dt);
    for (auto& hook : afterFrame) hook();
    window_->swap();
    // Minimised, vsync may not pace the loop; do not spin.
    if (minimised_) {
      SDL_Delay(16);
      continue;
    }
    // The pacer works in seconds since origin, so the result is turned back into a clock time to
    // sleep until.
    const double next = pacer_.nextFrameAt(seconds(start), seconds(Clock::now()));
    const auto wake = origin + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(next));
    if (wake > Clock::now()) std::this_thread::sleep_until(wake);
  }
}

}  // namespace kelvora
