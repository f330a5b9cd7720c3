/*
 * Cuts text into lines and lines into fields as views, so the text must outlive the results.
 */
#include "framework/resources/ListText.h"

std::vector<std::string_view> ListText::SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
    // "a\r\nb" gives a and b; without this step an empty line would appear between them.
    if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
  }
  return lines;
}

std::vector<std::string_view> ListText::SplitFields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  while (true) {
    start = line.find_first_not_of(' ', start);
    if (start == std::string_view::npos) break;
    const std::size_t end = line.find(' ', start);
    // At a last field without trailing spaces, end is npos, and substr cuts the oversized count to
    // what is left.
    fields.push_back(line.substr(start, end - start));
    if (end == std::string_view::npos) break;
    start = end;
  }
  return fields;
}
