#pragma once
// StateDigest: one number for the state of the battle - the level, batch and
// wave, the gold, the kill count, game time and time scale, and the position
// and hit points of every unit with hit points (bastion, warriors, enemies), in
// creation order. Two runs are in step while their digests agree frame for frame.
//
// StateDigestPrinter prints "digest FRAME HEX" every N frames, at the end of
// the frame, so the output of two runs can be compared line by line.

#include <cstdint>
#include <functional>
#include <string>

class Runtime;

// Game time counts from timeOrigin (the game time at which the game began).
[[nodiscard]] std::uint64_t StateDigest(const Runtime& runtime, double timeOrigin = 0);

class StateDigestPrinter {
 public:
  // Every `every` frames (at least 1) from now, the line goes to `out`.
  StateDigestPrinter(Runtime& runtime, int every, std::function<void(const std::string&)> out);
  ~StateDigestPrinter();
  StateDigestPrinter(const StateDigestPrinter&) = delete;
  StateDigestPrinter& operator=(const StateDigestPrinter&) = delete;

  // "digest 120 0123456789abcdef"
  [[nodiscard]] static std::string Line(int frame, std::uint64_t digest);

 private:
  Runtime& runtime_;
  // Frames and game time count from when the printer was made (the game began).
  int frameOrigin_ = 0;
  double timeOrigin_ = 0;
  int hook_ = 0;
};
