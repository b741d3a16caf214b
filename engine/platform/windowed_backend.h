#pragma once
// WindowedBackend: the game in a real window. An SDL window (portrait, 450x800 points by
// default, resizable, high-DPI aware, F11 toggles fullscreen) with a GL 3.3 core context and
// vsync; the 720x1280 reference layout is scaled to fit and letterboxed. Each frame: poll SDL
// events into the InputState (SdlInput), Engine::runFrame with the real time that passed
// (the renderer draws inside it), the afterFrame hooks, swap, then a wait where vsync does
// not pace the loop (FramePacer: capped at the display's refresh, 60 Hz when unknown). A
// software GL rasteriser is kept to the drawing thread (software_gl_threads.h), so a window
// without a GPU takes about one core.
//
// Closing the window ends run(); so does Engine::requestQuit. Focus loss and minimising reach
// the game through Engine::setAppFocused / setAppPaused, and a press in progress is cancelled.
// Gamepads are read through SdlInput (plugged in and out while the game runs).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/frame_pacer.h"
#include "engine/platform/gl_window.h"
#include "engine/platform/sdl_input.h"

namespace kelvora {

class Engine;
class Renderer;

struct WindowedOptions {
  int width = 450;  // screen points
  int height = 800;
  bool fullscreen = false;
  std::string title;  // the title bar's text
};

class WindowedBackend {
 public:
  // Null, with the reason in `why`, when there is no display to open a window on (SDL video
  // does not start, or only its offscreen/dummy drivers are available) or no GL context.
  static std::unique_ptr<WindowedBackend> open(Engine& engine, const WindowedOptions& options, std::string& why);
  ~WindowedBackend();

  // Runs frames until the window is closed or the game quits.
  void run();
  // Runs once per frame after Engine::runFrame (the audio device attaches here).
  std::vector<std::function<void()>> afterFrame;

  Renderer& renderer() { return *renderer_; }
  GlWindow& window() { return *window_; }
  const FramePacer& pacer() const { return pacer_; }

 private:
  explicit WindowedBackend(Engine& engine);
  // Returns false when the window was closed.
  bool pollEvents();
  void resized();

  Engine& engine_;
  std::unique_ptr<GlWindow> window_;
  std::unique_ptr<Renderer> renderer_;
  SdlInput input_;
  bool minimised_ = false;
  FramePacer pacer_;
};

}  // namespace kelvora
