/*
 * Starts the loads for parts of the game scene and counts them in pending. Apply raises the count
 * before each load and the load's callback lowers it, so ready holds when none is outstanding,
 * which is also the case before Apply. The paths in shown are what Release later frees.
 */
#include "game/app/GameResources.h"

#include <string>
#include <vector>

#include "framework/resources/AssetsInterface.h"
#include "framework/resources/AtlasUtility.h"
#include "game/ui/TouchMove.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"

namespace {

int pending = 0;
std::vector<std::string> shown;  // sprite paths put on images

void ShowSprite(const char* objectName, const std::string& path) {
  GameObject* holder = GameObject::Find(objectName);
  Image* image = holder ? holder->GetComponent<Image>() : nullptr;
  if (image == nullptr) return;
  // Counted before the load starts, as a callback that ran at once would otherwise take pending
  // below zero.
  ++pending;
  shown.push_back(path);
  AtlasUtility::SetImage(path, *image, [] { --pending; });
}

}  // namespace

void GameResources::Apply() {
  GameObject* surface = GameObject::Find("InputSurface");
  if (TouchMove* touch = surface ? surface->GetComponent<TouchMove>() : nullptr) {
    ++pending;
    const Ref<TouchMove> target(touch);
    QV::AssetsInterface::Load<GameObject>("UI/PathMarker", [target](GameObject* marker) {
      // Lowered even if the marker or the touch input is missing, so that ready does not stay
      // false.
      --pending;
      if (target && marker) target->MovePos = marker;
    });
  }
  ShowSprite("GoldIcon", "UI/Sprites/Coin");
  ShowSprite("KillBar", "UI/Sprites/KillBarFill");
}

bool GameResources::ready() { return pending == 0; }

void GameResources::Release() {
  for (const std::string& path : shown) AtlasUtility::FreeImage(path);
  shown.clear();
}
