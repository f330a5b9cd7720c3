// What a player sees of the game, read from the pixels of real frames: the
// game scene in a window on a private Xvfb, played in process so that each
// check looks at the exact moment it is about (after Play, the start of
// level 2, the battle pose). Where things should be on screen comes from the
// content (the camera's poses, the gates, the spawn point); whether they are
// seen comes only from the picture. Skipped where Xvfb is not installed.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "game/battle/PlayerManager.h"
#include "game/props/Door.h"
#include "game/props/DoorLabel.h"
#include "game/ui/CameraFollow.h"
#include "game/ui/UiIPanel.h"
#include "game/units/Enemy.h"
#include "game/units/EnemyManager.h"
#include "game/units/Player.h"
#include "game/units/WarriorManager.h"
#include "platform/camera/Camera.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/RenderService.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/window/WindowHost.h"
#include "tests/render/LeakSuppressions.h"
#include "tests/render/RenderCheck.h"
#include "tests/render/XvfbServer.h"
#include "tests/support/TestRuntime.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 540, kHeight = 960;
constexpr int kMinUnitPixels = 28;  // a warrior's body, top to bottom, in the battle pose
// Colours of the interface that must stay off the gates and the spawn point.
const Color kInterfaceColors[] = {Color(0.718f, 0.110f, 0.110f, 1), Color(0.898f, 0.224f, 0.208f, 1),
                                  Color(0.227f, 0.227f, 0.227f, 1)};
const Color kSpawnLabel(1.0f, 0.322f, 0.322f, 1);  // the "Enemies" label's red

struct Box {
  int x0, y0, x1, y1;  // pixels, rows from the top
};

Box Around(Vector2 p, int halfWidth, int halfHeight) {
  return {int(p.x) - halfWidth, int(p.y) - halfHeight, int(p.x) + halfWidth, int(p.y) + halfHeight};
}

// Pixels in the box close to a colour (each channel within tolerance).
int PixelsNear(const PixelImage& image, const Box& box, const Color& c, float tolerance = 0.08f) {
  int count = 0;
  for (int y = std::max(box.y0, 0); y < std::min(box.y1, image.height); ++y)
    for (int x = std::max(box.x0, 0); x < std::min(box.x1, image.width); ++x) {
      const std::uint8_t* p = &image.rgba[(std::size_t(y) * std::size_t(image.width) + std::size_t(x)) * 4];
      if (std::abs(p[0] / 255.0f - c.r) < tolerance && std::abs(p[1] / 255.0f - c.g) < tolerance &&
          std::abs(p[2] / 255.0f - c.b) < tolerance)
        ++count;
    }
  return count;
}

float Luminance(const Rgb& c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

class GameViewTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { server = std::make_unique<XvfbServer>(); }
  static void TearDownTestSuite() { server.reset(); }

  void SetUp() override {
    if (!server->running()) GTEST_SKIP() << "no X server for the game's window: " << server->problem();
    ::setenv("DISPLAY", server->display().c_str(), 1);
    const fs::path assets = fs::path(BASTION_SOURCE_DIR) / "assets";
    Application::SetDataPath(assets);
    RuntimeOptions options;
    options.assetsFolder = assets;
    options.dataFolder = data.path();
    runtime = std::make_unique<Runtime>(options);
    ASSERT_TRUE(SceneManager::CanLoad("Game"));
    SceneManager::LoadScene("Game");
    WindowHostOptions window;
    window.liveClock = false;
    std::string error;
    host = WindowHost::Open(*runtime, window, error);
    ASSERT_TRUE(host) << error;
    PinGraphicsDrivers();
    runtime->RunFor(2.5f);  // the opening fade is over
    director = PlayerManager::_Instantiate.Get();
    ASSERT_NE(director, nullptr);
  }
  void TearDown() override {
    host.reset();
    runtime.reset();
  }

  PixelImage Frame() {
    runtime->Step();
    PixelImage image;
    EXPECT_TRUE(runtime->Service<RenderService>().renderer().ReadPixels(image));
    return image;
  }
  // A point of the world on screen, rows from the top.
  static Vector2 OnScreen(const Vector3& world) {
    const Vector3 s = Camera::main()->WorldToScreenPoint(world);
    return {s.x, float(kHeight) - s.y};
  }
  void Tap(GameObject& element) {
    const auto corners = RectTransform::Of(element).GetWorldCorners();
    const Vector2 centre((corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2);
    Input::InjectPointer(centre, true);
    runtime->Step();
    Input::InjectPointer(centre, false);
    runtime->Step();
  }
  void PressPlay() {
    Tap(*director->UiIPanel->play_btn);
    ASSERT_EQ(director->Level, 1);
    runtime->RunFor(0.5f);
  }
  // Wins the level at hand by striking down its enemies, wave by wave.
  void WinLevel() {
    for (int guard = 0; guard < 200 && !director->UiIPanel->winPanel->activeSelf(); ++guard) {
      const std::vector<Ref<Enemy>> enemies = director->EnemyManager_->enemies;
      for (const Ref<Enemy>& enemy : enemies)
        if (enemy) enemy->Damege_atk(nullptr, 100000);
      runtime->Step();
    }
    ASSERT_TRUE(director->UiIPanel->winPanel->activeSelf());
  }
  // The screen boxes of each gate's caption.
  std::vector<Box> CaptionBoxes() const {
    std::vector<Box> boxes;
    for (GameObject* object : runtime->LiveObjects())
      if (const DoorLabel* label = object->GetComponent<DoorLabel>();
          label && label->door && object->activeInHierarchy())
        boxes.push_back(Around(OnScreen(label->door->transform().position() + label->offset), 26, 16));
    return boxes;
  }
  // Rows from the top of the gates' band: from above their captions to their feet.
  std::pair<int, int> GateBand() const {
    int top = kHeight, bottom = 0;
    for (GameObject* object : runtime->LiveObjects())
      if (const DoorLabel* label = object->GetComponent<DoorLabel>();
          label && label->door && object->activeInHierarchy()) {
        top = std::min(top, int(OnScreen(label->door->transform().position() + label->offset).y) - 30);
        bottom = std::max(bottom, int(OnScreen(label->door->transform().position()).y) + 10);
      }
    return {top, bottom};
  }
  static int InterfacePixels(const PixelImage& image, const Box& box) {
    int count = 0;
    for (const Color& c : kInterfaceColors) count += PixelsNear(image, box, c, 0.05f);
    return count + PixelsNear(image, box, kSpawnLabel, 0.05f);
  }

  static inline std::unique_ptr<XvfbServer> server;
  TempFolder data;
  ConsoleCapture quiet;
  std::unique_ptr<Runtime> runtime;
  std::unique_ptr<WindowHost> host;
  PlayerManager* director = nullptr;
};

TEST_F(GameViewTest, AfterPlayTheGatesAndTheSpawnPointAreInViewAndNothingOfTheInterfaceCoversThem) {
  PressPlay();
  const PixelImage image = Frame();
  const std::vector<Box> captions = CaptionBoxes();
  ASSERT_GE(captions.size(), 2u) << "the first environment has gates";
  for (const Box& box : captions) {
    EXPECT_GT(PixelsNear(image, box, Color::white, 0.12f), 12) << "a caption is drawn at " << box.x0 << "," << box.y0;
    EXPECT_EQ(InterfacePixels(image, box), 0) << "interface over the caption at " << box.x0 << "," << box.y0;
    EXPECT_GT(box.y0, 0);
  }
  const Box spawn = Around(OnScreen(EnemyManager::mStartPos), 40, 24);
  EXPECT_GT(spawn.y0, 100) << "below the top bar";
  int enemyPixels = 0;
  for (int y = spawn.y0; y < spawn.y1; ++y)
    for (int x = spawn.x0; x < spawn.x1; ++x) {
      const Rgb c = MeanColor(image, x, y, x + 1, y + 1);
      enemyPixels += c.r > 0.35f && c.r > 2.2f * c.g && c.r > 2.2f * c.b;  // the first wave's red, lit or shaded
    }
  EXPECT_GT(enemyPixels, 30) << "the waiting wave is seen at the spawn point";
}

TEST_F(GameViewTest, AtLevelTwoTheKillBarIsEmptyAndTheSpawnLabelLiesInTheGateBand) {
  PressPlay();
  WinLevel();
  Tap(director->UiIPanel->winPanel->transform().Find("Button_Next")->gameObject());
  ASSERT_EQ(director->Level, 2);
  runtime->RunFor(2.5f);
  const PixelImage image = Frame();

  const auto bar =
      RectTransform::Of(director->UiIPanel->KillBar->gameObject().transform().parent()->gameObject()).GetWorldCorners();
  const Box barBox{int(bar[0].x) + 2, kHeight - int(bar[1].y) + 2, int(bar[2].x) - 2, kHeight - int(bar[0].y) - 2};
  EXPECT_EQ(PixelsNear(image, barBox, director->UiIPanel->KillBar->color, 0.06f), 0) << "no fill at the start";
  EXPECT_GT(PixelsNear(image, barBox, Color(0.227f, 0.227f, 0.227f, 1), 0.05f), (barBox.x1 - barBox.x0) * 2)
      << "the empty bar itself is there";

  const auto [top, bottom] = GateBand();
  ASSERT_LT(top, bottom);
  int labelPixels = 0;
  long rowSum = 0;
  for (int y = 0; y < kHeight; ++y) {
    const int row = PixelsNear(image, {0, y, kWidth, y + 1}, kSpawnLabel, 0.07f);
    labelPixels += row;
    rowSum += long(row) * y;
  }
  ASSERT_GT(labelPixels, 20) << "the spawn label is drawn";
  const int labelRow = int(rowSum / labelPixels);
  EXPECT_GE(labelRow, top);
  EXPECT_LE(labelRow, bottom) << "the label floats away from the gates";
}

class BattlePoseTest : public GameViewTest {
 protected:
  void ToBattlePose() {
    PressPlay();
    Camera& camera = *Camera::main();
    const CameraFollow& follow = *camera.GetComponent<CameraFollow>();
    camera.transform().SetPosition(follow.mBattlePos);
    runtime->RunFor(0.3f);
  }
};

TEST_F(BattlePoseTest, WarriorsAreTallEnoughToRead) {
  ToBattlePose();
  const PixelImage image = Frame();
  int tallest = 0, seen = 0;
  for (const Ref<Player>& warrior : director->WarriorManager_->players) {
    if (!warrior) continue;
    const Vector2 at = OnScreen(warrior->transform().position() + Vector3(0, 0.8f, 0));
    if (at.y < 100 || at.y > kHeight - 90 || at.x < 20 || at.x > kWidth - 20)
      continue;  // the ring's back row stands below the view
    ++seen;
    int run = 0, best = 0;
    for (int y = int(at.y) - 80; y < int(at.y) + 80; ++y) {
      const Rgb c = MeanColor(image, int(at.x), y, int(at.x) + 1, y + 1);
      // The squad's blue (lit or shaded) or its light helmets.
      const bool helmet = c.r > 0.55f && std::abs(c.r - c.b) < 0.12f && std::abs(c.g - c.b) < 0.12f;
      const bool body = helmet || (c.b > 0.25f && c.b > 1.5f * c.r && c.b > 1.2f * c.g);
      run = body ? run + 1 : 0;
      best = std::max(best, run);
    }
    tallest = std::max(tallest, best);
    EXPECT_GE(best, kMinUnitPixels) << "a warrior at " << at.x << "," << at.y;
  }
  EXPECT_GE(seen, 3) << "warriors in view";
  EXPECT_GE(tallest, kMinUnitPixels);
}

// The same frame with and without shadows: around each warrior's feet the
// ground must turn darker, and only there.
TEST_F(BattlePoseTest, ShadowsDarkenTheGroundUnderAUnit) {
  ToBattlePose();
  auto* renderer = dynamic_cast<GlRenderer*>(&runtime->Service<RenderService>().renderer());
  ASSERT_NE(renderer, nullptr);
  const PixelImage shadowed = Frame();
  renderer->SetShadows(false);
  const PixelImage plain = Frame();
  renderer->SetShadows(true);
  auto darkened = [&](const Box& box) {
    int count = 0;
    for (int y = std::max(box.y0, 0); y < std::min(box.y1, kHeight); ++y)
      for (int x = std::max(box.x0, 0); x < std::min(box.x1, kWidth); ++x)
        count +=
            Luminance(MeanColor(shadowed, x, y, x + 1, y + 1)) < 0.8f * Luminance(MeanColor(plain, x, y, x + 1, y + 1));
    return count;
  };
  int seen = 0;
  for (const Ref<Player>& warrior : director->WarriorManager_->players) {
    if (!warrior) continue;
    const Vector2 foot = OnScreen(warrior->transform().position());
    if (foot.y < 100 || foot.y > kHeight - 60) continue;
    ++seen;
    EXPECT_GT(darkened(Around(foot, 45, 45)), 150) << "no shadow by the warrior at " << foot.x << "," << foot.y;
  }
  EXPECT_GE(seen, 3);
  EXPECT_LT(darkened({0, 0, kWidth, 60}), 50) << "the top bar is not shadowed";
}

}  // namespace
