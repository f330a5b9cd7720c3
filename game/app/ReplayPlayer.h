#pragma once
// ReplayPlayer: plays a replay's frames on a runtime that was set up as the
// recorded one was (same seed, content, saved record, scene; see
// ReplaySetup). Each frame it applies the recorded screen size, hands the
// recorded input events straight to the input queue and steps with the
// recorded step. While it plays, live input (a window's) is dropped, and the
// screen keeps the recorded size even when a window of another size would set
// its own (pointer positions are screen pixels, so the size decides what they hit).

#include "game/app/ReplayFile.h"

class Runtime;

class ReplayPlayer {
 public:
  ReplayPlayer(Runtime& runtime, ReplayFile replay);
  ~ReplayPlayer();
  ReplayPlayer(const ReplayPlayer&) = delete;
  ReplayPlayer& operator=(const ReplayPlayer&) = delete;

  // Runs the next recorded frame; false once every frame has run.
  bool StepFrame();
  [[nodiscard]] const ReplayFile& replay() const { return replay_; }

 private:
  Runtime& runtime_;
  // Replay frames count from the frame the game began, after loading.
  int frameOrigin_ = 0;
  ReplayFile replay_;
  std::size_t next_ = 0;
  int width_ = 0, height_ = 0;
  int screenHook_ = 0;
};
