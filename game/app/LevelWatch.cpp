/*
 * Turns the state of the director and its end panels into one LevelResult per level. Observe runs
 * as a frame hook and flips playing_: the first frame with a level and no end panel notes the
 * clock and the gate counters, and the next frame with a panel fills result_. TakeResult hands
 * that out and empties it; a result not taken before the next level ends is overwritten.
 */
#include "game/app/LevelWatch.h"

#include <cstdio>
#include <utility>

#include "game/battle/PlayerManager.h"
#include "game/props/Door.h"
#include "game/ui/UiIPanel.h"
#include "game/units/Bastion.h"
#include "game/units/EnemyManager.h"
#include "platform/core/Runtime.h"

namespace {

// After the frame's destroys, before anything is drawn.
constexpr int kWatchOrder = 500;

bool Shows(const Ref<GameObject>& panel) { return panel && panel->activeSelf(); }

}  // namespace

LevelWatch::LevelWatch(Runtime& runtime) : runtime_(runtime) {
  hook_ = runtime.AddFrameHook(FrameStage::EndOfFrame, [this](float) { Observe(); }, kWatchOrder);
}

LevelWatch::~LevelWatch() { runtime_.RemoveFrameHook(hook_); }

std::optional<LevelResult> LevelWatch::TakeResult() { return std::exchange(result_, std::nullopt); }

void LevelWatch::Observe() {
  const PlayerManager* director = PlayerManager::_Instantiate.Get();
  if (director == nullptr || !director->UiIPanel) return;
  const UiIPanel& panel = *director->UiIPanel;
  const bool won = Shows(panel.winPanel);
  const bool ended = won || Shows(panel.losePanel);
  if (!playing_) {
    // A panel that still shows belongs to the level just summed up; starting on it would report
    // that level again.
    if (director->Level < 1 || ended) return;
    playing_ = true;
    start_ = runtime_.gameTime();
    // The gate counters are not reset here, so a level's share is a difference: 7 at its start and
    // 10 at its end give 3.
    gateAddedAtStart_ = Door::enemiesAdded;
    gateRemovedAtStart_ = Door::enemiesRemoved;
    return;
  }
  if (!ended) return;
  playing_ = false;
  LevelResult result;
  result.level = director->Level;
  result.won = won;
  result.seconds = float(runtime_.gameTime() - start_);
  result.kills = director->EnemyManager_ ? director->EnemyManager_->killCount : 0;
  result.gold = director->PlayerData.gold;
  result.gateAdded = Door::enemiesAdded - gateAddedAtStart_;
  result.gateRemoved = Door::enemiesRemoved - gateRemovedAtStart_;
  result.hp = director->bastion ? director->bastion->CurrHp : 0;
  result_ = result;
}

std::string LevelWatch::Format(const LevelResult& result) {
  char line[128];
  std::snprintf(line, sizeof line, "level %d: %s, %.1f s, %d kills, %d gold, gates +%d -%d", result.level,
                result.won ? "won" : "lost", double(result.seconds), result.kills, result.gold, result.gateAdded,
                result.gateRemoved);
  return line;
}
