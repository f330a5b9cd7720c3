#pragma once
// The game's command line.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct CommandLine {
  bool headless = false;
  bool autoplay = false;
  bool fps = false;
  bool version = false;  // print the version and exit
  int frames = -1;  // stop after this many frames; -1 runs until quit
  int levels = -1;
  std::optional<unsigned> seed;
  std::string scene = "Game";
  std::filesystem::path assets;     // empty: next to the executable
  std::filesystem::path dataDir;    // empty: the default writable folder
  std::filesystem::path screenshot;
  std::filesystem::path record;  // write a replay of this run
  std::filesystem::path replay;  // play a replay instead of live input
  int digestEvery = 0;           // print the state digest every N frames; 0: only with a replay
  int startLevel = 1;
  std::string path;              // the autoplay's path (PathStrategy name); empty: straight, plain output

  // Parses argv; on a bad argument returns nullopt and sets error.
  static std::optional<CommandLine> Parse(const std::vector<std::string>& args, std::string& error);
  static const char* Usage();
};
