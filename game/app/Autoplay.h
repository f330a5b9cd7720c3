#pragma once
// Autoplay: plays the game scene through its interface, as a player would.
// It taps the play button, drags one path on the ground (by default from the
// bastion toward the wave start point; see PathStrategy for the others),
// plays each level to its end and taps the shown panel's "Button_Next" (the
// next level after a win, a replay after a loss). Points of a path that lie
// off the screen are not touched, as a finger could not touch them.
// Every tap and drag goes through the platform's pointer injection, so the
// event system and TouchMove see real pointer input. Each wait is bounded in
// game time and reports a clear error when it runs out.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/app/LevelWatch.h"
#include "game/app/PathStrategy.h"
#include "platform/math/Vector2.h"

class GameObject;
class PlayerManager;
class Runtime;

class Autoplay {
 public:
  using LevelResult = ::LevelResult;

  // A level that has not ended after this much game time stops the run.
  static constexpr float kLevelTimeLimit = 900;

  explicit Autoplay(Runtime& runtime, PathStrategy path = {});

  // Plays `levels` levels from the start screen, calling onLevel after each.
  // False (with the error in error()) when a step could not be taken.
  bool Run(int levels, const std::function<void(const LevelResult&)>& onLevel);

  // The steps of Run, for callers that act between them.
  bool PressPlay();
  bool DrawPath();
  std::optional<LevelResult> PlayToEnd();
  bool PressNext();

  [[nodiscard]] const std::string& error() const { return error_; }
  // "level 3: won, 41.2 s, 12 kills, 230 gold, gates +3 -0"
  [[nodiscard]] static std::string Format(const LevelResult& result) { return LevelWatch::Format(result); }
  // "row 3,won,41.23,12,230,3,0,118.5": level, result, seconds, kills, gold,
  // enemies the gates added and killed, the bastion's hit points left.
  [[nodiscard]] static std::string FormatRow(const LevelResult& result);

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

  Runtime& runtime_;
  PathStrategy path_;
  LevelWatch watch_;
  std::string error_;
};
