#pragma once
// Writes a track as a 16-bit PCM mono WAV file.

#include <filesystem>
#include <string>

class Track;

class WavWriter {
 public:
  // False, with the reason in error, when the file cannot be written.
  static bool Write(const Track& track, const std::filesystem::path& file, std::string& error);
};
