// The saved player record: whatever it reads, what it then writes reads back
// the same.
#include "fuzz/FuzzTarget.h"
#include "game/battle/PlayerData.h"
#include "game/battle/PlayerManager.h"
#include "platform/core/JsonRecord.h"

namespace {

template <class Record>
void RoundTrip(std::string_view text) {
  Record record = JsonRecord::FromJson<Record>(text);
  const std::string written = JsonRecord::ToJson(record);
  Record back{};
  FUZZ_CHECK(JsonRecord::FromJsonOverwrite(written, back));
  FUZZ_CHECK(JsonRecord::ToJson(back) == written);
}

}  // namespace

FUZZ_TARGET(save_record) {
  QuietConsole();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  RoundTrip<PlayerData>(text);
  RoundTrip<PlayerManager::LevelData>(text);
  return 0;
}
