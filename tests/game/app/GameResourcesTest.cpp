/*
 * Loads the game scene, applies the resources and checks that the marker template and the
 * interface sprites were replaced by those from the archives.
 */
#include "game/app/GameResources.h"

#include <gtest/gtest.h>

#include "framework/resources/AtlasUtility.h"
#include "game/ui/TouchMove.h"
#include "platform/core/AssetDatabase.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "tests/game/e2e/GameSceneFixture.h"

namespace {

class GameResourcesTest : public GameSceneFixture {};

TEST_F(GameResourcesTest, TheMarkerAndTheInterfaceSpritesComeFromTheArchives) {
  ASSERT_TRUE(StartResources());
  ASSERT_TRUE(Load("Game"));
  TouchMove* touch = GameObject::Find("InputSurface")->GetComponent<TouchMove>();
  ASSERT_NE(touch, nullptr);
  // Kept from before Apply, since MovePos itself is overwritten and nothing else would show the
  // change.
  const Ref<GameObject> builtIn = touch->MovePos;
  GameResources::Apply();
  // Apply finishes over later frames, so nothing it sets can be checked before ready() holds.
  ASSERT_TRUE(StepUntil([] { return GameResources::ready(); }));
  ASSERT_TRUE(touch->MovePos);
  EXPECT_NE(touch->MovePos, builtIn) << "the archive's template replaces the scene's";
  EXPECT_EQ(touch->MovePos->name(), "PathMarker");
  for (const char* holder : {"GoldIcon", "KillBar"}) {
    const Image* image = GameObject::Find(holder)->GetComponent<Image>();
    EXPECT_TRUE(image && image->overrideSprite) << holder;
  }
  EXPECT_EQ(console.Count(LogChannel::Error), 0);
  AtlasUtility::FreeImage("UI/Sprites/Coin");
  AtlasUtility::FreeImage("UI/Sprites/KillBarFill");
  // Freeing each sprite once empties the cache, so Apply left no further reference behind.
  EXPECT_TRUE(AtlasUtility::loadedCache.empty());
}

}  // namespace
