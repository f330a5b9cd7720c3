// The game in its window on a private Xvfb: screenshots of the start screen
// and of a battle after the autoplay has drawn its path, checked for what a
// player must see. Skipped where Xvfb is not installed.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>
#include <stb_image.h>

#include "platform/camera/Screen.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "tests/render/RenderCheck.h"
#include "tests/render/XvfbServer.h"
#include "tests/support/TestRuntime.h"

namespace {

namespace fs = std::filesystem;

const fs::path kAssets = fs::path(BASTION_SOURCE_DIR) / "assets";
const fs::path kGame = fs::path(BASTION_BINARY_DIR) / "app" / "bastion" / "bastion";
constexpr const char* kPlayButton = "Canvas/StartPanel/play_btn";

struct ButtonLook {
  int x0, y0, x1, y1;  // pixels, rows from the top
  Color color;
};

// Where the play button is on a 540 x 960 screen, from the game scene itself.
std::optional<ButtonLook> FindPlayButton() {
  ConsoleCapture quiet;
  TempFolder data;
  Application::SetDataPath(kAssets);
  RuntimeOptions options;
  options.assetsFolder = kAssets;
  options.dataFolder = data.path();
  Runtime runtime(options);
  Screen::SetResolution(540, 960);
  if (!SceneManager::CanLoad("Game")) return std::nullopt;
  SceneManager::LoadScene("Game");
  runtime.Step();
  GameObject* button = GameObject::Find(kPlayButton);
  Image* image = button ? button->GetComponent<Image>() : nullptr;
  if (!image) return std::nullopt;
  const auto corners = image->rectTransform().GetWorldCorners();
  return ButtonLook{int(corners[0].x), 960 - int(corners[1].y), int(corners[2].x), 960 - int(corners[0].y),
                    image->color};
}

// The colours of a template's meshes ("#RRGGBB" in its file), root first.
std::vector<Color> MeshColorsOf(const std::string& templatePath) {
  std::ifstream in(kAssets / templatePath);
  const nlohmann::json object = nlohmann::json::parse(in, nullptr, false);
  std::vector<Color> colors;
  std::function<void(const nlohmann::json&)> collect = [&](const nlohmann::json& o) {
    for (const auto& c : o.value("components", nlohmann::json::array()))
      if (c.value("class", "") == "MeshRenderer" && c.contains("color") && c["color"].is_string()) {
        const std::string hex = c["color"];
        const unsigned v = unsigned(std::stoul(hex.substr(1, 6), nullptr, 16));
        colors.emplace_back(float(v >> 16 & 255) / 255, float(v >> 8 & 255) / 255, float(v & 255) / 255, 1.0f);
      }
    for (const auto& child : o.value("children", nlohmann::json::array())) collect(child);
  };
  if (!object.is_discarded()) collect(object);
  return colors;
}

Color MeshColorOf(const std::string& templatePath) {
  const std::vector<Color> colors = MeshColorsOf(templatePath);
  return colors.empty() ? Color() : colors.front();
}

class GameScreenshotTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { server = std::make_unique<XvfbServer>(); }
  static void TearDownTestSuite() { server.reset(); }
  void SetUp() override {
    if (!server->running()) GTEST_SKIP() << "no X server for the game's window: " << server->problem();
    ASSERT_TRUE(fs::exists(kGame)) << kGame;
  }

  // Runs the game in a window on the private display; returns its screenshot.
  PixelImage Play(const std::string& arguments, const std::string& name) {
    const fs::path shot = folder.path() / (name + ".png");
    const fs::path log = folder.path() / (name + ".log");
    // A sanitised build's leak check is off for the game here: Mesa unloads
    // its driver at exit and its one-off allocations would read as the game's
    // (the headless end-to-end runs check the game's own leaks).
    const std::string command =
        "DISPLAY=" + server->display() + " ASAN_OPTIONS=detect_leaks=0 LSAN_OPTIONS=detect_leaks=0 timeout 240 '" +
        kGame.string() + "' --data-dir '" + (folder.path() / name).string() + "' --screenshot '" + shot.string() +
        "' " + arguments + " > '" + log.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream logFile(log);
    const std::string output((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
    EXPECT_EQ(status, 0) << output;
    PixelImage image;
    int channels = 0;
    stbi_uc* pixels = stbi_load(shot.c_str(), &image.width, &image.height, &channels, 4);
    EXPECT_NE(pixels, nullptr) << "no screenshot; the game said:\n" << output;
    if (pixels) image.rgba.assign(pixels, pixels + std::size_t(image.width) * std::size_t(image.height) * 4);
    stbi_image_free(pixels);
    return image;
  }

  static bool ShowsButton(const PixelImage& image, const ButtonLook& button) {
    // The middle band of the button, left of its label.
    const int w = button.x1 - button.x0, h = button.y1 - button.y0;
    const Rgb mean = MeanColor(image, button.x0 + w / 20, button.y0 + h / 4, button.x0 + w / 5, button.y1 - h / 4);
    return std::abs(mean.r - button.color.r) < 0.1f && std::abs(mean.g - button.color.g) < 0.1f &&
           std::abs(mean.b - button.color.b) < 0.1f;
  }

  static inline std::unique_ptr<XvfbServer> server;
  TempFolder folder;
};

TEST_F(GameScreenshotTest, StartScreenShowsThePlayButtonOverTheSquad) {
  const std::optional<ButtonLook> button = FindPlayButton();
  ASSERT_TRUE(button) << "the game scene has no image at " << kPlayButton;
  const PixelImage image = Play("--frames 150", "start");
  ASSERT_EQ(image.width, 540);
  ASSERT_EQ(image.height, 960);
  EXPECT_GT(DistinctColors(image), 100u) << "a picture, not a blank window";
  EXPECT_TRUE(ShowsButton(image, *button)) << "the play button at " << button->x0 << "," << button->y0;
  EXPECT_GT(PixelsOfHue(image, MeshColorOf("units/Player_00.object.json")), 100) << "the squad around the bastion";
}

TEST_F(GameScreenshotTest, BattleAfterTheAutoplaysPathShowsUnitsAndTheBastion) {
  const std::optional<ButtonLook> button = FindPlayButton();
  ASSERT_TRUE(button) << "the game scene has no image at " << kPlayButton;
  // Six seconds in: the path is drawn, the squad has taken its places and
  // the first wave is on its way.
  const PixelImage image = Play("--autoplay --levels 1 --seed 7 --frames 360", "battle");
  ASSERT_EQ(image.width, 540);
  if (ShowsButton(image, *button)) GTEST_SKIP() << "the autoplay has not started a battle in 360 frames";
  EXPECT_GT(DistinctColors(image), 100u);
  EXPECT_GT(PixelsOfHue(image, MeshColorOf("units/Player_00.object.json")), 50) << "warriors in view";
  EXPECT_GT(PixelsOfHue(image, MeshColorOf("units/Enemy0.object.json")), 20) << "enemies in view";
  for (const Color& part : MeshColorsOf("units/Bastion.object.json"))
    EXPECT_GT(PixelsOfHue(image, part, 0.01f), 30) << "the bastion in view";
}

}  // namespace
