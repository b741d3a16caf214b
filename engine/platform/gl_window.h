#pragma once
// GlWindow: an SDL window with a current OpenGL 3.3 core context (the version may be higher
// where the driver offers only a newer core profile, e.g. 4.5 on llvmpipe). Used visibly by
// the windowed backend and hidden, on SDL's offscreen driver, for screenshots and render tests.
// It initialises only SDL's video subsystem and quits only that, so an audio device opened
// elsewhere keeps running.
#include <memory>
#include <string>

#include <SDL2/SDL.h>
#include <glm/glm.hpp>

namespace kelvora {

struct GlWindowOptions {
  int width = 450;   // window size in screen points
  int height = 800;
  bool hidden = false;
  bool resizable = true;
  bool fullscreen = false;  // fullscreen on the desktop's resolution
  // Use SDL's offscreen (EGL) video driver unless SDL_VIDEODRIVER names another one.
  bool offscreen = false;
  bool vsync = true;
  std::string title;  // the title bar's text
};

class GlWindow {
 public:
  // Null, with the reason in `why`, when SDL video or the GL context cannot be had.
  static std::unique_ptr<GlWindow> open(const GlWindowOptions& options, std::string& why);
  ~GlWindow();
  GlWindow(const GlWindow&) = delete;
  GlWindow& operator=(const GlWindow&) = delete;

  SDL_Window* window() const { return window_; }
  // The video driver SDL chose ("x11", "wayland", "offscreen", ...).
  std::string driver() const;
  // Framebuffer pixels (larger than the window size on high-DPI screens).
  glm::ivec2 drawableSize() const;
  // Screen points, the unit of mouse and window events.
  glm::ivec2 windowSize() const;
  void swap() const { SDL_GL_SwapWindow(window_); }
  bool fullscreen() const;
  void setFullscreen(bool on) const;

 private:
  GlWindow() = default;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
};

}  // namespace kelvora
