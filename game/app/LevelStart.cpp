#include "game/app/LevelStart.h"

#include "game/battle/PlayerManager.h"
#include "platform/core/Runtime.h"

LevelStart::LevelStart(Runtime& runtime, int level) : runtime_(runtime), level_(level) {
  done_ = level_ <= 1;
  if (!done_) hook_ = runtime.AddFrameHook(FrameStage::EndOfFrame, [this](float) { Prepare(); });
}

LevelStart::~LevelStart() {
  if (hook_ != 0) runtime_.RemoveFrameHook(hook_);
}

void LevelStart::Prepare() {
  PlayerManager* director = PlayerManager::_Instantiate.Get();
  if (done_ || director == nullptr || director->Level != 0) return;
  director->Level = level_ - 1;
  // Level n is played in environment (n - 1) modulo the number of them; the
  // next-level flow moves on by one before it builds.
  const int environments = director->GameProfile ? int(director->GameProfile->scene.size()) : 0;
  if (environments > 0) director->sceneindex = (level_ - 2) % environments;
  done_ = true;
}
