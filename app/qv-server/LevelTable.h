#pragma once
// The level ids qv-server knows. Requests naming any other id are refused,
// so an account's passes, and with them its LevelInfoRes, stay bounded.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>

class LevelTable {
 public:
  // More ids than this would make a LevelInfoRes too large for a client's
  // receive buffer (512 KiB; an entry costs at most 10 bytes).
  static constexpr std::size_t kMaxLevels = 10000;

  // spec is a LevelTable asset file (its "LevelID" values) or a list of ids
  // and ranges such as "1-20,100". nullopt with a reason when it is wrong.
  static std::optional<LevelTable> Parse(const std::string& spec, std::string& error);

  [[nodiscard]] bool Contains(std::int32_t id) const { return mIds.contains(id); }
  // The smallest id above id, or nullopt when id is the last one.
  [[nodiscard]] std::optional<std::int32_t> After(std::int32_t id) const;
  [[nodiscard]] std::optional<std::int32_t> First() const;
  [[nodiscard]] std::size_t size() const { return mIds.size(); }

 private:
  std::set<std::int32_t> mIds;
};
