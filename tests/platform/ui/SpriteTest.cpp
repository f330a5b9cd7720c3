/*
 * Follows sprites from PNG files on disk through the asset database to the images that show them.
 * Small files are written into the content folder, loaded directly or through a scene, and checked
 * for pixels, identity and logged errors. Bad data must give a null sprite, not a partial one.
 */
#include "platform/ui/Sprite.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include "platform/core/AssetDatabase.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageDecoder.h"
#include "tests/support/TestRuntime.h"

namespace {

class SpriteTest : public RuntimeTest {
 protected:
  // Writes a 3 x 2 PNG, red at the top left, under the content folder.
  void WritePng(const std::string& assetPath) {
    // Four bytes per pixel, all opaque white; clearing green and blue of the first pixel makes it
    // red.
    std::vector<std::uint8_t> rgba(3 * 2 * 4, 255);
    rgba[1] = rgba[2] = 0;
    // The empty write is for the path it returns; the PNG then replaces the content.
    const auto file = WriteAsset(assetPath, "");
    ASSERT_NE(stbi_write_png(file.c_str(), 3, 2, 4, rgba.data(), 3 * 4), 0);
  }
};

TEST_F(SpriteTest, PngAssetsLoadWithTheirSizeAndPixels) {
  WritePng("sprites/Coin.png");
  auto* sprite = dynamic_cast<Sprite*>(AssetDatabase::Load("sprites/Coin.png"));
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->name(), "Coin");
  EXPECT_EQ(sprite->size(), Vector2(3, 2));
  ASSERT_EQ(sprite->pixels().size(), 24u);
  EXPECT_EQ(sprite->pixels()[0], 255);
  EXPECT_EQ(sprite->pixels()[1], 0);
  // Byte 5 is the green of the second pixel, which is white.
  EXPECT_EQ(sprite->pixels()[4 + 1], 255);
  // A second load gives the same object, so pointers can be compared.
  EXPECT_EQ(AssetDatabase::Load("sprites/Coin.png"), sprite);
}

TEST_F(SpriteTest, ImagesReferToSpritesFromSceneFiles) {
  WritePng("sprites/Coin.png");
  WriteAsset("scenes/Shop.scene.json", R"({"objects": [{"name": "Icon", "components": [
    {"class": "Image", "sprite": "asset:sprites/Coin.png", "type": 1, "fillAmount": 0.25}]}]})");
  SceneManager::LoadScene("Shop");
  ASSERT_EQ(Errors(), 0) << console.Texts(LogChannel::Error).front();
  Image* icon = GameObject::Find("Icon")->GetComponent<Image>();
  ASSERT_NE(icon->sprite.Get(), nullptr);
  EXPECT_EQ(icon->activeSprite(), icon->sprite.Get());
  EXPECT_FLOAT_EQ(icon->shownFill(), 0.25f);
  auto replacement = Sprite::Create("Gem", 1, 1, {0, 0, 255, 255});
  // The image gets a raw pointer; replacement keeps ownership and must outlive its use here.
  icon->overrideSprite = replacement.get();
  EXPECT_EQ(icon->activeSprite(), replacement.get());
}

TEST_F(SpriteTest, DamagedImagesAreReportedAndGiveNoSprite) {
  WriteAsset("sprites/Broken.png", "not a png at all");
  EXPECT_EQ(AssetDatabase::Load("sprites/Broken.png"), nullptr);
  EXPECT_EQ(Errors("Sprite: cannot decode"), 1);
  // A 2 x 2 sprite needs 16 bytes.
  EXPECT_EQ(Sprite::Create("Odd", 2, 2, std::vector<std::uint8_t>(3)), nullptr);
}

TEST_F(SpriteTest, TheSizeLimitsAreSettings) {
  WritePng("sprites/Coin.png");
  Prefs::SetInt(ImageLimits::kMaxSideSetting, 2);
  EXPECT_EQ(AssetDatabase::Load("sprites/Coin.png"), nullptr);
  EXPECT_EQ(Errors("Sprite: cannot decode"), 1);
  EXPECT_EQ(Errors("3 x 2 pixels is larger than the limit"), 1);
  // Keeps the lowered limit from outlasting this test; the checks above are EXPECTs, so a failure
  // still reaches this line.
  Prefs::DeleteKey(ImageLimits::kMaxSideSetting);
}

}  // namespace
