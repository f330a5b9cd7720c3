/*
 * Ties a window, a renderer and an event handler to the runtime's frame through four hooks. In
 * each frame the Clock hook starts the timer, the Input hook pumps events, and the Render hooks
 * time the drawing and present it. NextStep gives the caller the length of the next step. Open
 * must create the window before the renderer, which needs its GL context, and the destructor
 * undoes as much as Open reached.
 */
#include "platform/window/WindowHost.h"

#include <chrono>

#include "platform/camera/Screen.h"
#include "platform/console/Console.h"
#include "platform/core/Runtime.h"
#include "platform/input/InputService.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/RenderService.h"
#include "platform/render/Screenshot.h"
#include "platform/core/FrameHooks.h"

WindowHost::WindowHost(Runtime& runtime, WindowHostOptions options)
    : runtime_(runtime), options_(std::move(options)), events_(runtime) {}

std::unique_ptr<WindowHost> WindowHost::Open(Runtime& runtime, const WindowHostOptions& options, std::string& error) {
  std::unique_ptr<WindowHost> host(new WindowHost(runtime, options));
  host->window_ = Window::Open(options.window, error);
  // A failed return runs the destructor on a half-built host, so that must accept a null window
  // and hooks that are still 0.
  if (!host->window_) return nullptr;
  std::unique_ptr<GlRenderer> renderer = GlRenderer::Create(error);
  if (!renderer) return nullptr;
  runtime.Service<RenderService>().SetRenderer(std::move(renderer));
  // Created now, so its hooks exist before the first pump injects anything.
  runtime.Service<InputService>();
  host->ApplySize();
  // The hooks keep this raw pointer; the host stays at one heap address, and its destructor
  // removes them.
  WindowHost* self = host.get();
  host->hooks_[0] = runtime.AddFrameHook(FrameStage::Clock, [self](float) { self->timer_.BeginFrame(); },
                                          FrameHookOrder::kWindowFrameTimer);
  host->hooks_[1] = runtime.AddFrameHook(FrameStage::Input, [self](float) { self->PumpEvents(); },
                                          FrameHookOrder::kWindowEvents);
  host->hooks_[2] = runtime.AddFrameHook(FrameStage::Render, [self](float) { self->timer_.BeginRender(); },
                                          FrameHookOrder::kWindowRenderTimer);
  host->hooks_[3] = runtime.AddFrameHook(FrameStage::Render, [self](float) { self->Present(); },
                                          FrameHookOrder::kWindowPresent);
  return host;
}

WindowHost::~WindowHost() {
  for (int hook : hooks_)
    if (hook) runtime_.RemoveFrameHook(hook);
  // The renderer's GL objects go while the context is still current.
  if (window_) {
    if (auto* service = runtime_.FindService<RenderService>()) service->SetRenderer(nullptr);
  }
  if (options_.printFps) Console::Info(timer_.Summary());
  if (!options_.screenshot.empty() && !screenshotWritten_)
    Console::Error("screenshot: the run ended before frame " + std::to_string(options_.screenshotFrame) +
                   "; nothing was written to " + options_.screenshot.string());
}

float WindowHost::NextStep() {
  float step = runtime_.options().fixedStep;
  if (!options_.liveClock) return step;
  const auto now = FrameTimer::Clock::now();
  // The first live call has no earlier time to measure from and keeps the fixed step. Later a gap
  // of 0.016 s passes as it is, and one of 0.25 s is cut to 0.1 s.
  if (stepped_) step = std::chrono::duration<float>(now - lastStep_).count();
  stepped_ = true;
  lastStep_ = now;
  return std::min(step, kMaxStep);
}

void WindowHost::ApplySize() {
  int width = 0, height = 0, drawableWidth = 0, drawableHeight = 0;
  window_->WindowSize(width, height);
  window_->DrawableSize(drawableWidth, drawableHeight);
  events_.SetGeometry(width, height, drawableWidth, drawableHeight);
  // A drawable of size 0 leaves the last resolution in place, and an unchanged size causes no
  // call.
  if (drawableWidth > 0 && drawableHeight > 0 &&
      (drawableWidth != Screen::width() || drawableHeight != Screen::height()))
    Screen::SetResolution(drawableWidth, drawableHeight);
}

void WindowHost::PumpEvents() {
  ApplySize();
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    events_.Handle(event);
    // Applied at once, so positions later in the same queue are scaled by the new size.
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) ApplySize();
  }
}

void WindowHost::Present() {
  ++framesPresented_;
  // The picture is taken before the swap, after which the back buffer's content is undefined.
  if (!options_.screenshot.empty() && !screenshotWritten_ && framesPresented_ >= options_.screenshotFrame)
    WriteScreenshot();
  window_->SwapBuffers();
  if (!options_.printFps) return;
  // Measured after the swap, so a wait for vsync counts in the frame.
  const std::string report = timer_.EndFrame(runtime_.Service<RenderService>().renderer().stats());
  if (!report.empty()) Console::Info(report);
}

bool WindowHost::ScreenshotDone() const {
  return options_.screenshot.empty() || (screenshotWritten_ && !screenshotFailed_);
}

void WindowHost::WriteScreenshot() {
  // Set before the attempt, so a failure is neither tried again nor reported by the destructor as
  // a run that ended early; screenshotFailed_ tells the outcome.
  screenshotWritten_ = true;
  PixelImage image;
  std::string error;
  if (!runtime_.Service<RenderService>().renderer().ReadPixels(image)) error = "the renderer gave no pixels";
  else if (Screenshot::WritePng(image, options_.screenshot, error))
    Console::Info("screenshot: wrote " + options_.screenshot.string());
  screenshotFailed_ = !error.empty();
  if (screenshotFailed_) Console::Error("screenshot: " + error);
  // The screenshot ends the run, whoever drives the frames.
  runtime_.Quit();
}
