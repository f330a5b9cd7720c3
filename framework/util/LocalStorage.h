#pragma once
// Typed values by key in the settings store (Prefs). Integer arrays, vectors
// and rotations are spread over several keys with fixed suffixes:
//   array:      key + "_LEN" holds the length, key + "_" + i element i
//   vector:     key + ":x", ":y", ":z"
//   quaternion: key + ":x", ":y", ":z", ":w"
// Saving a shorter array over a longer one leaves the old element keys beyond
// the new length; loads read only up to the stored length. No save flushes the
// store: it persists on its own schedule.

#include <optional>
#include <string>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

class LocalStorage {
 public:
  static void Save(const std::string& key, int value);
  static void Save(const std::string& key, float value);
  static void Save(const std::string& key, const std::string& value);
  static void Save(const std::string& key, const char* value) { Save(key, std::string(value)); }
  // Nothing is written for a missing array, nor (with an error) for one longer
  // than the loader reads, 2^20 elements.
  static void Save(const std::string& key, const std::optional<std::vector<int>>& arr);
  static void Save(const std::string& key, Vector3 point);
  static void Save(const std::string& key, Quaternion quaternion);

  // Absent keys read as 0 or the empty text.
  static void LoadInt(const std::string& key, int& value);
  static void LoadFloat(const std::string& key, float& value);
  static void LoadStr(const std::string& key, std::string& value);
  // Whether the store holds exactly this key (for an array: key + "_LEN").
  static bool HasSave(const std::string& key);
  // False and no array when the stored length is absent, 0 or less; absent
  // elements read as 0.
  static bool LoadIntArray(const std::string& key, std::optional<std::vector<int>>& arr);
  static void LoadVector3(const std::string& key, Vector3& vector);
  static void LoadQuaternion(const std::string& key, Quaternion& quaternion);
};
