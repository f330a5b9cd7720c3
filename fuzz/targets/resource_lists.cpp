// The file list and the path list: every line of the text as an entry of each.
#include "framework/resources/ListText.h"
#include "framework/resources/ResourceAb.h"
#include "framework/resources/ResourcePath.h"
#include "fuzz/FuzzTarget.h"

FUZZ_TARGET(resource_lists) {
  QuietConsole();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const std::string_view line : ListText::SplitLines(text)) {
    FUZZ_CHECK(line.find('\n') == std::string_view::npos);
    (void)ListText::SplitFields(line);
    (void)QV::ResourceAb::Parse(line);
    (void)QV::ResourcePath::Parse(line);
  }
  return 0;
}
