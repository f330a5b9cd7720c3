#pragma once
// The text rules shared by the file list and the path list: lines end with
// "\n", "\r\n" or "\r"; fields are separated by runs of spaces (U+0020 only,
// a tab is part of a field), and leading or trailing spaces are ignored.

#include <string_view>
#include <vector>

class ListText {
 public:
  // The lines of a text, without their ends; a final end adds no empty line.
  [[nodiscard]] static std::vector<std::string_view> SplitLines(std::string_view text);
  // The non-empty space-separated fields of a line.
  [[nodiscard]] static std::vector<std::string_view> SplitFields(std::string_view line);
};
