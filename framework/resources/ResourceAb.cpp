/*
 * Converts a file-list line to an entry and back; Parse and ToString share one field order, so the
 * two must change together.
 */
#include "framework/resources/ResourceAb.h"

#include <charconv>
#include <vector>

#include "framework/log/Log.h"
#include "framework/resources/ListText.h"

namespace QV {

namespace {

// The whole field must be the number; from_chars refuses signs a width forbids
// and values outside it.
template <class Number>
bool ParseNumber(std::string_view field, Number& out) {
  const char* end = field.data() + field.size();
  const auto [stop, error] = std::from_chars(field.data(), end, out);
  // "12x" parses as 12 but stops at the x, so it is refused.
  return error == std::errc() && stop == end;
}

}  // namespace

std::optional<ResourceAb> ResourceAb::Parse(std::string_view str) {
  if (str.empty()) return std::nullopt;
  const std::vector<std::string_view> fields = ListText::SplitFields(str);
  ResourceAb entry;
  // The count is tested first, because fields[3] and fields[4] may not exist otherwise.
  if (fields.size() >= 5 && ParseNumber(fields[3], entry.crc32) && ParseNumber(fields[4], entry.size)) {
    entry.shortPath = fields[0];
    entry.name = fields[1];
    entry.md5 = fields[2];
    return entry;
  }
  Log::Error(std::string("can't parse ResourcesAb:").append(str));
  return std::nullopt;
}

std::string ResourceAb::ToString() const {
  // sb is shared by all entries, so it is emptied first, and the caller gets a copy.
  sb.clear();
  sb.append(shortPath).append(1, sp).append(name).append(1, sp).append(md5).append(1, sp);
  sb.append(std::to_string(crc32)).append(1, sp).append(std::to_string(size));
  return sb;
}

}  // namespace QV
