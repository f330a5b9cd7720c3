#pragma once
// ReplayRecorder: writes a replay of the running game (see ReplayFile). It
// taps the input as it is applied, so whatever fed it - a person through the
// window, the autoplay - is written the same way, with its frame number; it
// notes each frame whose step differs from the header's (a window's steps
// follow the wall clock) and each change of the screen's size. Every line is
// flushed as written, so a crash still leaves a file that replays up to it.
// The first write that fails (a full disk) is reported once on the console:
// the replay is cut short from there.

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "game/app/ReplayFile.h"

class Runtime;

class ReplayRecorder {
 public:
  ReplayRecorder(const ReplayRecorder&) = delete;
  ReplayRecorder& operator=(const ReplayRecorder&) = delete;
  ~ReplayRecorder();

  // Starts recording from the coming frame (frame 1); `header` is written as
  // it stands (its entries are ignored). Null with the reason in error when the
  // file cannot be written.
  static std::unique_ptr<ReplayRecorder> Start(Runtime& runtime, const std::filesystem::path& file,
                                               const ReplayFile& header, std::string& error);
  // Writes the frame count; the destructor does it too.
  void Finish();

 private:
  struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };
  using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

  ReplayRecorder(Runtime& runtime, std::filesystem::path file, FilePtr out, const ReplayFile& header);
  void Write(const ReplayFile::Entry& entry);
  void WriteLine(const std::string& line);
  // Reports the first failed write, with errno's reason.
  void Failed();

  Runtime& runtime_;
  // Frames count from the frame the game began, after loading, whose length
  // depends on what the first-run copy had to do.
  int frameOrigin_ = 0;
  [[nodiscard]] int frame() const;
  std::filesystem::path file_;
  FilePtr out_;
  bool failed_ = false;
  float step_;
  int width_, height_;
  int clockHook_ = 0;
  int screenHook_ = 0;
};
