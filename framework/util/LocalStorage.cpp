/*
 * Stores values in Prefs, spreading those with several parts over keys made from the caller's key
 * and a suffix. An array uses key_LEN and key_0 onwards; vectors and quaternions use key:x, key:y
 * and so on. Save and load methods must build the same suffixes, and a part that is not stored
 * loads as zero or empty text.
 */
#include "framework/util/LocalStorage.h"

#include "framework/log/Log.h"
#include "platform/storage/Prefs.h"

namespace {

// One key per element: a stored length beyond this can only be damage, and
// reading it would allocate without bound.
constexpr int kMaxArrayLength = 1 << 20;

// Key "bag" and index 2 give "bag_2", the same entry as a plain value saved under "bag_2".
std::string ElementKey(const std::string& key, std::size_t index) { return key + "_" + std::to_string(index); }

}  // namespace

void LocalStorage::Save(const std::string& key, int value) { Prefs::SetInt(key, value); }

void LocalStorage::Save(const std::string& key, float value) { Prefs::SetFloat(key, value); }

void LocalStorage::Save(const std::string& key, const std::string& value) { Prefs::SetString(key, value); }

void LocalStorage::Save(const std::string& key, const std::optional<std::vector<int>>& arr) {
  // No array means no write: one saved earlier under the key remains.
  if (!arr) return;
  // What the loader would refuse is not written, so the old array stays readable.
  if (arr->size() > static_cast<std::size_t>(kMaxArrayLength)) {
    QV::Log::Error("array too long to save:" + key + " has " + std::to_string(arr->size()) + " elements, at most " +
                   std::to_string(kMaxArrayLength));
    return;
  }
  // A shorter array leaves the old extra elements stored, but the new length keeps the loader from
  // reading them. An empty array stores 0 and loads back as none.
  Prefs::SetInt(key + "_LEN", static_cast<int>(arr->size()));
  for (std::size_t i = 0; i < arr->size(); ++i) Prefs::SetInt(ElementKey(key, i), (*arr)[i]);
}

void LocalStorage::Save(const std::string& key, Vector3 point) {
  Prefs::SetFloat(key + ":x", point.x);
  Prefs::SetFloat(key + ":y", point.y);
  Prefs::SetFloat(key + ":z", point.z);
}

// Shares :x, :y and :z with the Vector3 overload, so saving both under one key overwrites those
// parts.
void LocalStorage::Save(const std::string& key, Quaternion quaternion) {
  Prefs::SetFloat(key + ":x", quaternion.x);
  Prefs::SetFloat(key + ":y", quaternion.y);
  Prefs::SetFloat(key + ":z", quaternion.z);
  Prefs::SetFloat(key + ":w", quaternion.w);
}

// Overwrites value with 0 when nothing is stored; HasSave tells a stored 0 from a missing one.
void LocalStorage::LoadInt(const std::string& key, int& value) { value = Prefs::GetInt(key, 0); }

void LocalStorage::LoadFloat(const std::string& key, float& value) { value = Prefs::GetFloat(key, 0); }

void LocalStorage::LoadStr(const std::string& key, std::string& value) { value = Prefs::GetString(key, ""); }

// Looks up the bare key, which arrays, vectors and quaternions do not write; for an array, ask for
// key + "_LEN".
bool LocalStorage::HasSave(const std::string& key) { return Prefs::HasKey(key); }

bool LocalStorage::LoadIntArray(const std::string& key, std::optional<std::vector<int>>& arr) {
  const int length = Prefs::GetInt(key + "_LEN", 0);
  if (length <= 0) {
    arr.reset();
    return false;
  }
  // Checked before the vector is allocated, as the length comes from storage.
  if (length > kMaxArrayLength) {
    QV::Log::Error("array length out of range:" + key + "_LEN=" + std::to_string(length));
    arr.reset();
    return false;
  }
  std::vector<int> values(static_cast<std::size_t>(length));
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = Prefs::GetInt(ElementKey(key, i), 0);
  // Assigned once complete, so the caller does not see a partly filled array.
  arr = std::move(values);
  return true;
}

void LocalStorage::LoadVector3(const std::string& key, Vector3& vector) {
  vector = {Prefs::GetFloat(key + ":x", 0), Prefs::GetFloat(key + ":y", 0), Prefs::GetFloat(key + ":z", 0)};
}

// With nothing stored the result is (0, 0, 0, 0), not the identity rotation.
void LocalStorage::LoadQuaternion(const std::string& key, Quaternion& quaternion) {
  quaternion = {Prefs::GetFloat(key + ":x", 0), Prefs::GetFloat(key + ":y", 0), Prefs::GetFloat(key + ":z", 0),
                Prefs::GetFloat(key + ":w", 0)};
}
