// Composite format strings (as localised texts carry them) over values of every kind.
#include <bit>

#include "framework/util/TextFormat.h"
#include "fuzz/FuzzTarget.h"

FUZZ_TARGET(text_format) {
  FuzzInput input(data, size);
  const auto integer = input.TakeInteger<std::int64_t>();
  // The bits are used as they come, so NaNs, infinities and denormals reach the formatter too.
  const auto real = std::bit_cast<double>(input.TakeInteger<std::uint64_t>());
  const auto single = std::bit_cast<float>(input.TakeInteger<std::uint32_t>());
  const auto small = input.TakeInteger<std::int8_t>();
  const auto unsignedValue = input.TakeInteger<std::uint32_t>();
  const std::string format = input.RestText();
  // A malformed format may end in FormatError, which is an accepted outcome; any other exception
  // escapes the target.
  try {
    (void)TextFormat::Format(format, integer, real, single, small, unsignedValue, "text", true, 'c');
  } catch (const FormatError&) {
  }
  return 0;
}
