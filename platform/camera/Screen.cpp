/*
 * Keeps the resolution in a runtime service, so readers fall back to the default size whenever
 * there is no runtime or no stored size.
 */
#include "platform/camera/Screen.h"

#include <string>

#include "platform/console/Console.h"
#include "platform/core/Runtime.h"

namespace {

class ScreenSize final : public RuntimeService {
 public:
  explicit ScreenSize(Runtime&) {}
  int width = Screen::kDefaultWidth;
  int height = Screen::kDefaultHeight;
};

const ScreenSize* Current() { return Runtime::Exists() ? Runtime::Current().FindService<ScreenSize>() : nullptr; }

}  // namespace

int Screen::width() {
  const ScreenSize* size = Current();
  return size ? size->width : kDefaultWidth;
}

int Screen::height() {
  const ScreenSize* size = Current();
  return size ? size->height : kDefaultHeight;
}

void Screen::SetResolution(int width, int height) {
  // Both sides are checked before either is stored, so a refused call such as 0 x 1920 changes
  // nothing. Camera divides by these sizes and relies on them being nonzero.
  if (width < 1 || height < 1) {
    Console::Error("Screen: refused resolution " + std::to_string(width) + " x " + std::to_string(height));
    return;
  }
  if (!Runtime::Exists()) {
    Console::Error("Screen: no runtime to set the resolution of");
    return;
  }
  ScreenSize& size = Runtime::Current().Service<ScreenSize>();
  size.width = width;
  size.height = height;
}
