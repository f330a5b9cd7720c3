#pragma once
// Window: an SDL2 window with an OpenGL 3.3 core context, current on the
// thread that opened it (the main thread). Portrait 540 x 960 and resizable by
// default. Sizes are the drawable's, in pixels.

#include <memory>
#include <string>

struct SDL_Window;

struct WindowOptions {
  std::string title = "Bastion";
  int width = 540;
  int height = 960;
  bool resizable = true;
  bool hidden = false;
  bool vsync = true;
};

class Window {
 public:
  // Opens a window, or returns nullptr with the reason in error (no display,
  // no OpenGL 3.3).
  static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Drawable size in pixels, and the window's size in the units of its events.
  void DrawableSize(int& width, int& height) const;
  void WindowSize(int& width, int& height) const;
  void SwapBuffers();
  [[nodiscard]] SDL_Window* handle() const { return window_; }

 private:
  Window() = default;

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
};
