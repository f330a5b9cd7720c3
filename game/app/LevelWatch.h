#pragma once
// LevelWatch: sees levels start and end from the outside, after every frame,
// and sums each one up. A level starts at the end of the first frame in which
// the director has a level (Level >= 1) and no end panel shows - the frame of
// the tap on the play or next button - and ends at the end of the frame in
// which the win or the lose panel shows. The autoplay and a replay both report
// through it, so a replayed run prints the same lines as the run it recorded.

#include <optional>
#include <string>

class Runtime;

struct LevelResult {
  int level = 0;
  bool won = false;
  float seconds = 0;  // game time from the level's start to its end
  int kills = 0;
  int gold = 0;
  int gateAdded = 0;    // enemies the level's gates added
  int gateRemoved = 0;  // and killed
  float hp = 0;         // the bastion's hit points at the end
};

class LevelWatch {
 public:
  // Hooks into the end of every frame until destroyed.
  explicit LevelWatch(Runtime& runtime);
  ~LevelWatch();
  LevelWatch(const LevelWatch&) = delete;
  LevelWatch& operator=(const LevelWatch&) = delete;

  // The level that ended in the last frame, once; then nothing until the next ends.
  [[nodiscard]] std::optional<LevelResult> TakeResult();

  // "level 3: won, 41.2 s, 12 kills, 230 gold, gates +3 -0"
  [[nodiscard]] static std::string Format(const LevelResult& result);

 private:
  void Observe();

  Runtime& runtime_;
  int hook_ = 0;
  bool playing_ = false;
  double start_ = 0;
  int gateAddedAtStart_ = 0;
  int gateRemovedAtStart_ = 0;
  std::optional<LevelResult> result_;
};
