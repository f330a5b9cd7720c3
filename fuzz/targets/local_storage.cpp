// Values stored under LocalStorage's keys, as a damaged or edited store may
// hold them: every load copes, and what it saves back loads the same.
#include <optional>
#include <vector>

#include "framework/util/LocalStorage.h"
#include "fuzz/FuzzTarget.h"
#include "platform/storage/Prefs.h"

FUZZ_TARGET(local_storage) {
  QuietConsole();
  Prefs::DeleteAll();
  FuzzInput input(data, size);
  // Store: a run of (kind, key suffix, value) entries over the key "k".
  static const char* const kSuffixes[] = {"_LEN", "_0", "_1", "_2", ":x", ":y", ":z", ":w", ""};
  while (!input.Empty()) {
    const std::uint8_t op = input.TakeByte();
    const std::string key = std::string("k") + kSuffixes[(op >> 2) % 9];
    switch (op & 3) {
      case 0: Prefs::SetInt(key, input.TakeInteger<std::int32_t>()); break;
      case 1: Prefs::SetFloat(key, std::bit_cast<float>(input.TakeInteger<std::uint32_t>())); break;
      case 2: Prefs::SetString(key, input.TakeText()); break;
      default: Prefs::DeleteKey(key); break;
    }
  }
  // Lengths the loader accepts but that take a million reads are left out, so
  // one input takes milliseconds; the refusal of longer ones is still run.
  const int length = Prefs::GetInt("k_LEN");
  if (length > 4096 && length <= (1 << 20)) return 0;
  std::optional<std::vector<int>> arr;
  if (LocalStorage::LoadIntArray("k", arr)) {
    LocalStorage::Save("copy", arr);
    std::optional<std::vector<int>> back;
    FUZZ_CHECK(LocalStorage::LoadIntArray("copy", back) && back == arr);
  }
  Vector3 vector;
  LocalStorage::LoadVector3("k", vector);
  Quaternion rotation;
  LocalStorage::LoadQuaternion("k", rotation);
  int number = 0;
  LocalStorage::LoadInt("k", number);
  float real = 0;
  LocalStorage::LoadFloat("k", real);
  std::string text;
  LocalStorage::LoadStr("k", text);
  return 0;
}
