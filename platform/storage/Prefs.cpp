/*
 * Keeps the current settings in one process-wide map, next to a record of what changed since the
 * last successful write. Setters and deletions update both, getters read only the map, and a save
 * hands the record to the database and empties it once the write has gone through. Each public
 * call locks the mutex once; helpers ending in Locked expect it to be held already, because
 * std::mutex cannot be locked twice by the same thread. A null database means memory only: the
 * same paths run, and a save just discards the record.
 */
#include "platform/storage/Prefs.h"

#include <memory>
#include <mutex>
#include <system_error>

#include "platform/console/Console.h"
#include "platform/storage/PrefsDatabase.h"

namespace {

struct PrefsState {
  std::mutex mutex;
  PrefMap values;
  PrefChanges unsaved;
  std::unique_ptr<PrefsDatabase> database;
  std::filesystem::path file;
  float sinceFirstChange = 0;
};

// A function-local static is built on first use, so the store also works when called during static
// initialisation.
PrefsState& State() {
  static PrefsState state;
  return state;
}

void SaveLocked(PrefsState& state) {
  // Restarted even when the write below fails, so Update retries after another full delay and not
  // on every frame.
  state.sinceFirstChange = 0;
  if (!state.database) {
    state.unsaved = {};
    return;
  }
  if (state.unsaved.Empty()) return;
  try {
    state.database->Write(state.unsaved);
    // Reached only if Write did not throw. After a failure the changes stay recorded, and the next
    // save writes them together with newer ones.
    state.unsaved = {};
  } catch (const PrefsDatabaseError& error) {
    Console::Error(std::string("Prefs: could not save the settings: ") + error.what());
  }
}

void CloseLocked(PrefsState& state) {
  SaveLocked(state);
  state.database.reset();
  // Whatever the last save could not write is dropped, so it cannot end up in a different store
  // opened later.
  state.unsaved = {};
}

// Moves a damaged store aside, with its write-ahead log, so a fresh one can be
// created in its place; the shared-memory index is rebuilt by SQLite.
void MoveAside(const std::filesystem::path& file) {
  std::error_code ignored;
  const std::string path = file.string();
  std::filesystem::rename(path, path + ".corrupt", ignored);
  std::filesystem::rename(path + "-wal", path + ".corrupt-wal", ignored);
  std::filesystem::remove(path + "-shm", ignored);
}

void Load(PrefsState& state) {
  // The database stays local until everything is read. If LoadAll throws, the connection is closed
  // during unwinding, so the file is no longer open when OpenLocked moves it aside.
  auto database = std::make_unique<PrefsDatabase>(state.file);
  state.values = database->LoadAll();
  state.database = std::move(database);
}

void OpenLocked(PrefsState& state, const std::filesystem::path& folder) {
  state.file = folder / "prefs.sqlite";
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    Console::Error("Prefs: cannot create the folder " + folder.string() + ": " + error.message() +
                   "; settings are kept in memory only");
    return;
  }
  try {
    Load(state);
  } catch (const PrefsDatabaseError& failure) {
    // Only damage justifies replacing the file. Other failures, such as a lock or missing
    // permission, say nothing about its contents, so it is left where it is.
    if (!failure.Corrupt()) {
      Console::Error(std::string("Prefs: ") + failure.what() +
                     "; settings are kept in memory only");
      return;
    }
    MoveAside(state.file);
    Console::Error("Prefs: the settings store " + state.file.string() +
                   " is damaged; moved it to " + state.file.string() +
                   ".corrupt and starting with empty settings (" + failure.what() + ")");
    try {
      Load(state);
    } catch (const PrefsDatabaseError& again) {
      Console::Error(std::string("Prefs: ") + again.what() + "; settings are kept in memory only");
    }
  }
}

void Change(const std::string& key, PrefValue value) {
  PrefsState& state = State();
  std::lock_guard lock(state.mutex);
  // The value is copied here and moved on the next line; the order matters. The last change to a
  // key wins, also over a pending deletion.
  state.values.insert_or_assign(key, value);
  state.unsaved.entries.insert_or_assign(key, std::move(value));
}

template <class T>
T Get(const std::string& key, const T& defaultValue) {
  PrefsState& state = State();
  std::lock_guard lock(state.mutex);
  const auto it = state.values.find(key);
  if (it == state.values.end()) return defaultValue;
  // There is no conversion between types: after SetInt("a", 1), GetFloat("a", 5) returns 5. The
  // result is copied while the lock is still held.
  const T* value = std::get_if<T>(&it->second);
  return value ? *value : defaultValue;
}

}  // namespace

void Prefs::Open(const std::filesystem::path& folder) {
  PrefsState& state = State();
  std::lock_guard lock(state.mutex);
  // Must come before the map is cleared and the path replaced, so pending changes go to the store
  // they were made for.
  CloseLocked(state);
  state.values.clear();
  OpenLocked(state, folder);
}

void Prefs::Close() {
  PrefsState& state = State();
  std::lock_guard lock(state.mutex);
  CloseLocked(state);
}

bool Prefs::IsOpen() {
  PrefsState& state = State();
  std::lock_guard lock(state.mutex);
  return state.database != nullptr;
}

void Prefs::SetInt(const std::string& key, int value) { Change(key, value); }
int Prefs::GetInt(const std::string& key, int defaultValue) { return Get(key, defaultValue); }
void Prefs::SetFloat(const std::string& key, float value) { Change(key, value); }
float Prefs::GetFloat(const std::string& key, float defaultValue) { return Get(key, defaultValue); }
void Prefs::SetString(const std::string& key, const std::string& value) { Change(key, value); }

std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) {
  return Get(key, defaultValue);
}

bool Prefs::HasKey(const std::string& key) {
  PrefsState& state = State();
  std::lock_guard lock(state.mutex);
  return state.values.contains(key);
}

void Prefs::DeleteKey(const std::string& key) {
  PrefsState& state = State();
  std::lock_guard lock(state.mutex);
  if (state.values.erase(key) > 0) {
    // The deletion replaces a pending value instead of just removing it, because an earlier save
    // may have put the key in the file.
    state.unsaved.entries.insert_or_assign(key, std::nullopt);
  }
}

void Prefs::DeleteAll() {
  PrefsState& state = State();
  std::lock_guard lock(state.mutex);
  state.values.clear();
  // clearAll covers the pending entries. Values set afterwards are recorded anew and written after
  // the clearing: set a, DeleteAll, set b leaves only b.
  state.unsaved.entries.clear();
  state.unsaved.clearAll = true;
}

void Prefs::Save() {
  PrefsState& state = State();
  std::lock_guard lock(state.mutex);
  SaveLocked(state);
}

void Prefs::Update(float realDeltaTime) {
  PrefsState& state = State();
  std::lock_guard lock(state.mutex);
  if (state.unsaved.Empty()) return;
  // Later changes do not restart the wait, so steady writing cannot postpone the save for ever.
  // With steps of 0.25 s, the fourth call saves.
  state.sinceFirstChange += realDeltaTime;
  if (state.sinceFirstChange >= kAutoSaveDelay) SaveLocked(state);
}
