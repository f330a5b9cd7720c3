// The renderer behind one interface: headless runs draw through a
// NullRenderer once per frame; a renderer can be swapped in and out.

#include <gtest/gtest.h>

#include "platform/render/NullRenderer.h"
#include "platform/render/RenderService.h"
#include "tests/support/TestRuntime.h"

namespace {

// Checks that RenderService calls the installed renderer once per frame and goes back to a
// NullRenderer when given null. The service takes ownership of CountingRenderer, so the count
// lives in the test and is reached by reference.
class CountingRenderer final : public Renderer {
 public:
  explicit CountingRenderer(int& frames) : frames_(frames) {}
  void Render(Runtime&) override { ++frames_; }
  bool ReadPixels(PixelImage&) override { return false; }
  [[nodiscard]] RenderStats stats() const override { return {}; }

 private:
  int& frames_;
};

using RenderServiceTest = RuntimeTest;

TEST_F(RenderServiceTest, RendersOncePerFrameThroughTheInstalledRenderer) {
  RenderService& service = runtime->Service<RenderService>();
  auto* null = dynamic_cast<NullRenderer*>(&service.renderer());
  ASSERT_NE(null, nullptr) << "a NullRenderer until a window installs one";
  runtime->RunFrames(3);
  EXPECT_EQ(null->frames(), 3);
  PixelImage image;
  EXPECT_FALSE(null->ReadPixels(image));

  int counted = 0;
  service.SetRenderer(std::make_unique<CountingRenderer>(counted));
  runtime->RunFrames(2);
  EXPECT_EQ(counted, 2);
  // Takes the counting renderer out while the integer it refers to still exists; the count staying
  // at 2 after another step shows that it is no longer called.
  service.SetRenderer(nullptr);
  runtime->Step();
  EXPECT_EQ(counted, 2);
  EXPECT_NE(dynamic_cast<NullRenderer*>(&service.renderer()), nullptr);
}

}  // namespace
