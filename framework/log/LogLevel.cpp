/*
 * Turns a colour into its tag name by using the enum value as an index, so kNames must keep the
 * enumerators' order.
 */
#include "framework/log/LogLevel.h"

#include <array>

namespace QV {

std::string_view ToString(LogColor color) {
  static constexpr std::array<std::string_view, 10> kNames{
      "white", "red", "blue", "green", "yellow", "cyan", "black", "magenta", "gray", "grey"};
  // A negative value converts to a huge index and fails the range test.
  const auto index = static_cast<std::size_t>(color);
  return index < kNames.size() ? kNames[index] : std::string_view();
}

}  // namespace QV
