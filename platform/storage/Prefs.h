#pragma once
// The settings store: ints, floats and texts under text keys, kept across runs.
//
// Values live in memory; Save writes what changed since the last save to
// folder/prefs.sqlite in one transaction, so a crash never leaves a half-written
// store. The application calls Update once per frame, which saves about a second
// after the first unsaved change, and Save on pause and quit. Without an open
// store Prefs works in memory only. Thread-safe.

#include <filesystem>
#include <string>

class Prefs {
 public:
  // Opens (or creates) folder/prefs.sqlite and loads it, replacing what is in
  // memory. A store open before is saved and closed first. A damaged file is
  // reported, moved aside to prefs.sqlite.corrupt, and replaced by an empty one.
  static void Open(const std::filesystem::path& folder);
  // Saves, then closes the store; values stay in memory.
  static void Close();
  static bool IsOpen();

  // A key holds one typed value; reading it as another type gives the default.
  static void SetInt(const std::string& key, int value);
  static int GetInt(const std::string& key, int defaultValue = 0);
  static void SetFloat(const std::string& key, float value);
  static float GetFloat(const std::string& key, float defaultValue = 0);
  static void SetString(const std::string& key, const std::string& value);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();

  // Writes every unsaved change in one transaction; does nothing when clean.
  static void Save();
  // Called once per frame with the real (unscaled) step.
  static void Update(float realDeltaTime);

  // Seconds after the first unsaved change at which Update saves.
  static constexpr float kAutoSaveDelay = 1.0f;
};
