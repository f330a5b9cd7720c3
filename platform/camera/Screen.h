#pragma once
// Screen: the size of the render surface in pixels. Headless it is a portrait
// phone, 1080 x 1920; a window sets its own size. The size belongs to the
// running runtime, so every runtime starts at the default.

class Screen {
 public:
  static constexpr int kDefaultWidth = 1080;
  static constexpr int kDefaultHeight = 1920;

  [[nodiscard]] static int width();
  [[nodiscard]] static int height();
  // Sizes below 1 pixel are refused with an error and change nothing.
  static void SetResolution(int width, int height);
};
