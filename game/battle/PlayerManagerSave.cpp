// PlayerManager: saved progress in the settings store.
#include "game/battle/PlayerManager.h"
#include "platform/console/Console.h"
#include "platform/core/JsonRecord.h"
#include "platform/storage/Prefs.h"

namespace {
const std::string kKey = "data";
// Where an unreadable record is kept so that nothing is lost.
const std::string kBackupKey = "data.unreadable";
}  // namespace

std::string PlayerManager::GetSaveData() {
  // The first read also writes: without a stored record the first-run one is saved at once, so the
  // caller parses stored text in both cases.
  if (!Prefs::HasKey(kKey)) Prefs::SetString(kKey, ClassToJson(::PlayerData::FirstRun()));
  return Prefs::GetString(kKey);
}

::PlayerData PlayerManager::JsonToClass(const std::string& str) {
  ::PlayerData record;
  if (JsonRecord::FromJsonOverwrite(str, record)) return record;
  // The text is set aside before play goes on, because the next SaveData overwrites the main key.
  // A later unreadable record replaces this backup.
  Prefs::SetString(kBackupKey, str);
  Console::Error("the saved record under \"" + kKey + "\" cannot be read; it is kept under \"" + kBackupKey +
                 "\" and play starts from the first-run record");
  // A new record is returned, so values from a partly finished read are dropped.
  return ::PlayerData::FirstRun();
}

std::string PlayerManager::ClassToJson(const ::PlayerData& data) { return JsonRecord::ToJson(data); }

void PlayerManager::SaveData() { Prefs::SetString(kKey, ClassToJson(PlayerData)); }
