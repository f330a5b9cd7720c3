#pragma once
// Autoplay: plays the game scene through its interface, as a player would.
// It taps the play button, drags one path on the ground from the bastion
// toward the wave start point, plays each level to its end and taps the shown
// panel's "Button_Next" (the next level after a win, a replay after a loss).
// Every tap and drag goes through the platform's pointer injection, so the
// event system and TouchMove see real pointer input. Each wait is bounded in
// game time and reports a clear error when it runs out.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/math/Vector2.h"

class GameObject;
class PlayerManager;
class Runtime;

class Autoplay {
 public:
  struct LevelResult {
    int level = 0;
    bool won = false;
    float seconds = 0;  // game time from the level's start to its end
    int kills = 0;
    int gold = 0;
    int gateAdded = 0;    // enemies the level's gates added
    int gateRemoved = 0;  // and killed
  };

  // A level that has not ended after this much game time stops the run.
  static constexpr float kLevelTimeLimit = 900;

  explicit Autoplay(Runtime& runtime);

  // Plays `levels` levels from the start screen, calling onLevel after each.
  // False (with the error in error()) when a step could not be taken.
  bool Run(int levels, const std::function<void(const LevelResult&)>& onLevel);

  // The steps of Run, for callers that act between them.
  bool PressPlay();
  bool DrawPath();
  std::optional<LevelResult> PlayToEnd();
  bool PressNext();

  [[nodiscard]] const std::string& error() const { return error_; }
  // "level 3: won, 41.2 s, 12 kills, 230 gold"
  [[nodiscard]] static std::string Format(const LevelResult& result);

 private:
  // Runs frames until done() holds, at most `seconds` of game time (frames
  // while time stands still count at the fixed step).
  bool WaitUntil(const std::function<bool()>& done, float seconds, const std::string& what);
  // Taps an interface element in the middle of its rectangle once nothing covers it.
  bool Tap(GameObject& element, const std::string& what);
  [[nodiscard]] bool IsTopmostAt(const GameObject& element, Vector2 screen) const;
  void Pointer(Vector2 screen, bool down);
  [[nodiscard]] PlayerManager* Director();
  bool Fail(std::string message);
  void MarkLevelStart();

  Runtime& runtime_;
  double levelStart_ = 0;
  int gateAddedAtStart_ = 0;
  int gateRemovedAtStart_ = 0;
  std::string error_;
};
