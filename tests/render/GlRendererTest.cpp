// The OpenGL renderer in a real window on a private Xvfb (Mesa's software
// rasteriser): what the frame shows, batching, screenshots. Skipped where
// Xvfb is not installed.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include <stb_image.h>

#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderService.h"
#include "platform/ui/Text.h"
#include "platform/window/WindowHost.h"
#include "tests/platform/ui/UiScene.h"
#include "tests/render/LeakSuppressions.h"
#include "tests/render/RenderCheck.h"
#include "tests/render/XvfbServer.h"
#include "tests/support/TestRuntime.h"

namespace {

// Each test builds a small scene in front of a camera with a black background, opens a window on
// the X server that the whole suite shares, and judges the result from pixels read back, the
// renderer's statistics or a screenshot file. SetUp makes the camera but no window, so a test has
// to call Open itself, before or after it fills the scene. Frame comes after Open, because it
// reads from the renderer that is installed by then.
class GlRendererTest : public RuntimeTest {
 protected:
  static void SetUpTestSuite() { server = std::make_unique<XvfbServer>(); }
  static void TearDownTestSuite() { server.reset(); }

  void SetUp() override {
    // GTEST_SKIP returns from SetUp and keeps the test body from running, so no test reaches Open
    // without a server.
    if (!server->running()) GTEST_SKIP() << "no X server for the window: " << server->problem();
    ::setenv("DISPLAY", server->display().c_str(), 1);
    GameObject& cameraObject = GameObject::Create("Main Camera");
    cameraObject.SetTag("MainCamera");
    // Ten units back from the origin with no rotation, so an object at the origin lands in the
    // middle of the picture.
    cameraObject.transform().SetPosition({0, 0, -10});
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.clearFlags = CameraClearFlags::SolidColor;
    camera.backgroundColor = Color::black;
  }

  void Open(WindowHostOptions options = {}) {
    // Set after the caller's options arrive, so no test can turn the live clock on by accident.
    options.liveClock = false;
    std::string error;
    host = WindowHost::Open(*runtime, options, error);
    ASSERT_TRUE(host) << error;
    // Pinning looks through the libraries loaded so far, so it has to follow the opening of the
    // window.
    PinGraphicsDrivers();
  }

  // Advances the runtime by one frame and then reads that frame back, so two calls in a row show
  // two different moments.
  PixelImage Frame() {
    runtime->Step();
    PixelImage image;
    EXPECT_TRUE(runtime->Service<RenderService>().renderer().ReadPixels(image));
    return image;
  }

  MeshRenderer& Cube(Vector3 position, Color color) {
    GameObject& go = GameObject::Create("Cube");
    go.transform().SetPosition(position);
    // Turned about two axes so that the camera sees more than one face, each at its own angle to
    // the light.
    go.transform().SetEulerAngles({20, 30, 0});
    MeshRenderer& mesh = go.AddComponent<MeshRenderer>();
    mesh.color = color;
    return mesh;
  }

  static inline std::unique_ptr<XvfbServer> server;
  std::unique_ptr<WindowHost> host;
};

TEST_F(GlRendererTest, ShowsLitMeshesAndTheInterfaceOnTop) {
  Cube({0, 0, 0}, Color::red).transform().SetLocalScale({3, 3, 3});
  Canvas& canvas = MakeCanvas();
  Image& corner = MakeImage(canvas.transform(), "Corner");
  Place(corner.rectTransform(), {{0, 1}, {0, 1}, {0, 1}, {300, 300}, {0, 0}});
  corner.color = Color::green;
  RectTransform& labelRect = MakeElement(canvas.transform(), "Label");
  Place(labelRect, {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {800, 200}, {0, 50}});
  Text& label = labelRect.gameObject().AddComponent<Text>();
  label.text = "Level 1";
  label.fontSize = 120;
  label.alignment = TextAnchor::MiddleCenter;
  Open();

  const PixelImage image = Frame();
  ASSERT_EQ(image.width, 540) << "the default window is portrait 540 x 960";
  ASSERT_EQ(image.height, 960);
  // A patch of 20 x 20 pixels around (270, 480), the middle of a 540 x 960 picture.
  const Rgb centre = MeanColor(image, 260, 470, 280, 490);
  EXPECT_GT(centre.r, 0.3f) << "the red cube is in the middle";
  EXPECT_LT(centre.g, 0.05f);
  const Rgb topLeft = MeanColor(image, 5, 5, 140, 140);
  EXPECT_GT(topLeft.g, 0.95f) << "the interface image covers its corner";
  EXPECT_LT(topLeft.r, 0.05f);
  // The mean over the label's area tells text from a filled block: strokes lift it above 0.1, and
  // the black gaps between them hold it below 0.9.
  const Rgb text = MeanColor(image, 170, 880, 370, 940);
  EXPECT_GT(text.r, 0.1f) << "the label's white glyphs";
  EXPECT_LT(text.r, 0.9f) << "glyphs, not a block";
  EXPECT_LT(MeanColor(image, 0, 400, 40, 560).r, 0.01f) << "the background beside the cube";
}

// Draws 10 cubes, then 1000 of the same shape and colour, and expects the same number of draw
// calls from both frames.
TEST_F(GlRendererTest, DrawCallsStayTheSameForMoreUnits) {
  Open();
  for (int i = 0; i < 10; ++i)
    Cube({float(i % 5) - 2, float(i / 5), 0}, Color::blue).transform().SetLocalScale({0.3f, 0.3f, 0.3f});
  Frame();
  const RenderStats few = runtime->Service<RenderService>().renderer().stats();
  // Adds to the first ten, giving 1000. The rows hold 30 cubes, so the last one, i = 989, is in
  // column 29 and row 32, at x = 2.8 and y = 3.4.
  for (int i = 0; i < 990; ++i)
    Cube({float(i % 30) * 0.2f - 3, float(i / 30) * 0.2f - 3, 5}, Color::blue)
        .transform()
        .SetLocalScale({0.1f, 0.1f, 0.1f});
  Frame();
  const RenderStats many = runtime->Service<RenderService>().renderer().stats();
  EXPECT_EQ(many.meshInstances, 1000);
  EXPECT_EQ(many.drawCalls, few.drawCalls);
}

TEST_F(GlRendererTest, FollowsTheWindowSize) {
  Open();
  SDL_SetWindowSize(host->window().handle(), 300, 400);
  // Gives the resize a frame of its own before Frame steps again and reads the picture.
  runtime->Step();
  const PixelImage image = Frame();
  EXPECT_EQ(Screen::width(), 300);
  EXPECT_EQ(Screen::height(), 400);
  EXPECT_EQ(image.width, 300);
}

TEST_F(GlRendererTest, WritesTheScreenshotOfTheAskedForFrame) {
  Cube({0, 0, 0}, Color::yellow).transform().SetLocalScale({4, 4, 4});
  WindowHostOptions options;
  options.screenshot = data.path() / "shot.png";
  options.screenshotFrame = 3;
  Open(options);
  runtime->RunFrames(2);
  // Frames count from one: with screenshotFrame at 3 there is no file after two frames, and the
  // next step writes it.
  EXPECT_FALSE(std::filesystem::exists(options.screenshot));
  runtime->Step();
  ASSERT_TRUE(std::filesystem::exists(options.screenshot));
  EXPECT_TRUE(host->ScreenshotDone());
  int w = 0, h = 0, channels = 0;
  // The final 4 asks stb for four channels whatever the file holds, which is why the offset below
  // multiplies by 4.
  stbi_uc* pixels = stbi_load(options.screenshot.c_str(), &w, &h, &channels, 4);
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(w, 540);
  EXPECT_EQ(h, 960);
  // Rows come first: (480 * 540 + 270) * 4 = 1037880 bytes to the middle pixel.
  const stbi_uc* centre = pixels + (std::size_t(h / 2) * std::size_t(w) + std::size_t(w / 2)) * 4;
  EXPECT_GT(centre[0], 60);
  EXPECT_GT(centre[1], 60);
  EXPECT_LT(centre[2], 20) << "the yellow cube, the right way up";
  stbi_image_free(pixels);
}

// The parent folder does not exist, so the write fails; the failure must be logged exactly once
// and the screenshot must not count as done.
TEST_F(GlRendererTest, AScreenshotThatCannotBeWrittenIsReported) {
  WindowHostOptions options;
  options.screenshot = data.path() / "no-such-folder" / "shot.png";
  Open(options);
  runtime->Step();
  EXPECT_FALSE(host->ScreenshotDone());
  EXPECT_EQ(Errors("cannot write"), 1);
}

}  // namespace
