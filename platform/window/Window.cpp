/*
 * Opens an SDL window with its GL context and closes both again. Open starts video, sets the GL
 * attributes, creates the window and then the context, and returns null with a message if video,
 * window or context fails. The destructor copes with a half-built object, and the count of open
 * windows decides when video may end.
 */
#include "platform/window/Window.h"

#include <SDL.h>

namespace {

// SDL's video part is started with the first window and ended with the last.
int openWindows = 0;

bool StartVideo(std::string& error) {
  if (openWindows > 0 || SDL_WasInit(SDL_INIT_VIDEO)) return true;
  // Touch reaches the game once, as touch; mouse events made from it are dropped.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("no display: ") + SDL_GetError();
    return false;
  }
  return true;
}

void StopVideo() {
  if (openWindows == 0) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
  if (!StartVideo(error)) return nullptr;
  // SDL reads these attributes when it creates the window and the context, so they must be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  std::unique_ptr<Window> window(new Window());
  window->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     options.width, options.height, flags);
  if (!window->window_) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    StopVideo();
    return nullptr;
  }
  // Counted only once the SDL window exists, to match the destructor, which subtracts only then.
  ++openWindows;
  window->context_ = SDL_GL_CreateContext(window->window_);
  // Returning destroys the Window object, whose destructor closes the SDL window and lowers the
  // count.
  if (!window->context_) {
    error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
    return nullptr;
  }
  // The interval applies to the current context, which creating the context has just set.
  SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
  return window;
}

Window::~Window() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) {
    SDL_DestroyWindow(window_);
    --openWindows;
  }
  StopVideo();
}

void Window::DrawableSize(int& width, int& height) const { SDL_GL_GetDrawableSize(window_, &width, &height); }

void Window::WindowSize(int& width, int& height) const { SDL_GetWindowSize(window_, &width, &height); }

void Window::SwapBuffers() { SDL_GL_SwapWindow(window_); }
