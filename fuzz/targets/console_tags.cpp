// Colour tags in console messages, rendered for a terminal and stripped.
#include "fuzz/FuzzTarget.h"
#include "platform/console/Console.h"

FUZZ_TARGET(console_tags) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  (void)Console::RenderTags(text, true);
  (void)Console::RenderTags(text, false);
  return 0;
}
