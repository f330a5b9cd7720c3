/*
 * Hashes the battle's state into one number and prints it at intervals. StateDigest feeds time,
 * the director's counters and then each unit into one Fnv1a, whose result depends on the order of
 * what is added, so a change to the order or the set of values makes digests differ from those
 * printed before.
 */
#include "game/app/StateDigest.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/app/Fnv1a.h"
#include "game/battle/PlayerManager.h"
#include "game/units/Damage.h"
#include "game/units/EnemyManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"

namespace {

// After LevelWatch, so a level's line and the digest of its last frame agree.
constexpr int kPrintOrder = 600;

// Adds nothing when there is no director. A missing enemy manager or level adds -1 instead, so
// that it differs from a count of 0.
void AddDirector(Fnv1a& hash) {
  const PlayerManager* director = PlayerManager::_Instantiate.Get();
  if (director == nullptr) return;
  hash.Add(director->Level);
  hash.Add(director->PlayerData.gold);
  hash.Add(director->EnemyCount);
  hash.Add(director->EnemyManager_ ? director->EnemyManager_->killCount : -1);
  const PlayerManager::LevelData* level = director->levelData();
  hash.Add(level ? level->batchP : -1);
  // playingBatch is negative when no batch is being played, and must not be used as an index then.
  hash.Add(level && level->playingBatch >= 0 ? level->batchData[std::size_t(level->playingBatch)].WaveIndex : -1);
}

}  // namespace

std::uint64_t StateDigest(const Runtime& runtime, double timeOrigin) {
  Fnv1a hash;
  // In whole microseconds: the same time since the origin, whatever the origin.
  hash.Add(std::uint64_t(std::llround((runtime.gameTime() - timeOrigin) * 1e6)));
  hash.Add(Time::timeScale);
  AddDirector(hash);
  for (const GameObject* object : runtime.LiveObjects()) {
    const Damage* unit = object->GetComponent<Damage>();
    // Objects without a Damage component, such as plain scenery, do not count towards the digest.
    if (unit == nullptr) continue;
    const Vector3 at = object->transform().position();
    hash.Add(at.x);
    hash.Add(at.y);
    hash.Add(at.z);
    hash.Add(unit->CurrHp);
  }
  return hash.value();
}

StateDigestPrinter::StateDigestPrinter(Runtime& runtime, int every, std::function<void(const std::string&)> out)
    : runtime_(runtime), frameOrigin_(runtime.frameCount()), timeOrigin_(runtime.gameTime()) {
  // At least 1, as the hook divides by it. With 60, lines come at frames 60, 120 and so on,
  // counted from when the printer was made.
  every = std::max(every, 1);
  hook_ = runtime.AddFrameHook(
      FrameStage::EndOfFrame,
      [this, every, out = std::move(out)](float) {
        const int frame = runtime_.frameCount() - frameOrigin_;
        if (frame % every == 0) out(Line(frame, StateDigest(runtime_, timeOrigin_)));
      },
      kPrintOrder);
}

// The hook captures this, so it must not outlive the printer.
StateDigestPrinter::~StateDigestPrinter() { runtime_.RemoveFrameHook(hook_); }

std::string StateDigestPrinter::Line(int frame, std::uint64_t digest) {
  // The longest line is 35 characters, with an 11-character frame number and 16 digits, so it fits
  // with its final zero.
  char line[48];
  std::snprintf(line, sizeof line, "digest %d %016llx", frame, static_cast<unsigned long long>(digest));
  return line;
}
