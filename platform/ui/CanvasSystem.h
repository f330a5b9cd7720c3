#pragma once
// CanvasSystem: the runtime service that knows the enabled canvases, keeps the
// root canvases fitted to the screen and walks the interface in draw order
// for the renderer and the event system's hit tests.

#include <functional>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Runtime.h"
#include "platform/math/Vector2.h"

class Canvas;
class Graphic;

class CanvasSystem : public RuntimeService {
 public:
  explicit CanvasSystem(Runtime& runtime);
  ~CanvasSystem() override;

  void Add(Canvas& canvas);
  void Remove(Canvas& canvas);

  // Enabled root canvases, drawn first to drawn last.
  [[nodiscard]] std::vector<Canvas*> RootCanvases() const;
  // Fits every root canvas to the screen (Screen::width() x height()) and
  // brings every element below it in line.
  void UpdateLayout();
  // Calls visit for every enabled graphic of an enabled root canvas in draw
  // order, back to front, with its draw index (0, 1, ...). The graphics and
  // the hierarchy must not change during the walk.
  void ForEachGraphic(const std::function<void(Graphic&, Canvas& root, int drawIndex)>& visit) const;

  [[nodiscard]] static Vector2 ScreenSize();

 private:
  Runtime& runtime_;
  int renderHook_ = 0;
  std::vector<Ref<Canvas>> canvases_;
};
