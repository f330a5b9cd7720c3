/*
 * Builds the ordered set of level ids from an asset file or a typed list, and answers which id
 * comes first or follows another. Parse takes the spec as a file if one exists by that name,
 * otherwise as a comma-separated list. Both ways fill the same set, so duplicates merge, input
 * order doesn't matter and one size check at the end covers both.
 */
#include "app/qv-server/LevelTable.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <string_view>

#include <nlohmann/json.hpp>

namespace {

bool ParseId(std::string_view text, std::int64_t& id) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
  return error == std::errc{} && end == text.data() + text.size() && id >= INT32_MIN && id <= INT32_MAX;
}

bool AddRange(std::string_view item, std::set<std::int32_t>& ids, std::string& error) {
  // A '-' after the first character separates a range; a leading one is a sign.
  const auto dash = item.find('-', 1);
  // 64 bits keep last - first, and the step past INT32_MAX in the loop below, from overflowing.
  // "-5--2" splits at its second '-' into -5 and -2.
  std::int64_t first = 0;
  std::int64_t last = 0;
  const bool ok = dash == std::string_view::npos
                      ? ParseId(item, first) && (last = first, true)
                      : ParseId(item.substr(0, dash), first) && ParseId(item.substr(dash + 1), last);
  if (!ok || last < first) {
    error = "bad level id or range: " + std::string(item);
    return false;
  }
  // The difference is one less than the count: 1-10000 gives 9999 and passes, 1-10001 gives 10000
  // and is refused before any id is inserted.
  if (last - first >= static_cast<std::int64_t>(LevelTable::kMaxLevels)) {
    error = "too many levels in " + std::string(item);
    return false;
  }
  for (std::int64_t id = first; id <= last; ++id) ids.insert(static_cast<std::int32_t>(id));
  return true;
}

bool ReadAsset(const std::string& path, std::set<std::int32_t>& ids, std::string& error) {
  try {
    std::ifstream in(path);
    const auto table = nlohmann::json::parse(in);
    for (const auto& level : table.at("levelDatas")) ids.insert(level.at("LevelID").get<std::int32_t>());
    return true;
  } catch (const std::exception& e) {
    error = "can't read the level table " + path + ": " + e.what();
    return false;
  }
}

}  // namespace

std::optional<LevelTable> LevelTable::Parse(const std::string& spec, std::string& error) {
  LevelTable table;
  std::error_code ignored;
  if (std::filesystem::is_regular_file(spec, ignored)) {
    if (!ReadAsset(spec, table.mIds, error)) return std::nullopt;
  } else {
    std::string_view rest = spec;
    while (!rest.empty()) {
      const auto comma = rest.find(',');
      if (!AddRange(rest.substr(0, comma), table.mIds, error)) return std::nullopt;
      // A comma at the very end leaves rest empty and is accepted; an empty item between two
      // commas fails in ParseId.
      rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
      // Bounds the work on a long list: an item adds at most 10000 ids, so the set stays within
      // 20000.
      if (table.mIds.size() > kMaxLevels) break;
    }
  }
  if (table.mIds.empty() || table.mIds.size() > kMaxLevels) {
    error = "a level table holds 1 to " + std::to_string(kMaxLevels) + " levels: " + spec;
    return std::nullopt;
  }
  return table;
}

// The id itself needn't be in the table. With 1-20,100, 20 gives 100 and 100 gives nullopt.
std::optional<std::int32_t> LevelTable::After(std::int32_t id) const {
  const auto next = mIds.upper_bound(id);
  if (next == mIds.end()) return std::nullopt;
  return *next;
}

std::optional<std::int32_t> LevelTable::First() const {
  if (mIds.empty()) return std::nullopt;
  return *mIds.begin();
}
