#pragma once
// ReplayFile: what a replay needs to play a run again, frame for frame. A text
// file, one record a line; floats are written in hexadecimal so they read
// back bit for bit:
//
//   bastion-replay 1
//   seed 5                      the gameplay random seed
//   content 0123456789abcdef    ContentDigest of the content played
//   scene Game
//   start-level 1
//   screen 1080 1920            the screen size at the start
//   step 0x1.111112p-6          the step of a frame that names none
//   save 7b22676f6c64223a307d   the saved record at the start, hex of its bytes
//   12 step 0x1.2p-6            from here on: frame number, then what it had
//   12 screen 720 1280
//   12 move 0x1.0ep+9 0x1.ep+9  an input event, in the order it was applied
//   12 button 0 1
//   13 key 32 0
//   end 2345                    the number of frames run
//
// Frames count from the runtime's first frame. A file cut short (a crash
// while recording) still reads; it ends with its last frame that has an
// entry, and `complete` is false.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/input/InputService.h"

struct ReplayFile {
  static constexpr int kVersion = 1;

  struct Entry {
    enum class Kind { Step, Screen, Input } kind = Kind::Input;
    int frame = 0;
    float step = 0;
    int width = 0, height = 0;
    InputService::Event event{InputService::Event::Kind::Move, {}, 0, false};
  };

  std::uint32_t seed = 0;
  std::uint64_t content = 0;
  std::string scene = "Game";
  int startLevel = 1;
  int width = 0, height = 0;
  float step = 1.0f / 60.0f;
  std::string save;
  std::vector<Entry> entries;  // in frame order
  int frames = 0;
  bool complete = false;

  // nullopt (with a message naming the file and line) when it is not a replay.
  static std::optional<ReplayFile> Read(const std::filesystem::path& file, std::string& error);
  // The header lines, up to and with "save".
  [[nodiscard]] std::string HeaderText() const;
  [[nodiscard]] static std::string EntryText(const Entry& entry);
  [[nodiscard]] static std::string EndText(int frames);
};
