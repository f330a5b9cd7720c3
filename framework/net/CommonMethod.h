#pragma once
// The body hash of the packet trailer and a type-name utility.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Networks {

class CommonMethod {
 public:
  // H = (H << 7) ^ byte over the first len bytes, starting at 0. The value is
  // unsigned 64-bit, handed back in a signed integer.
  [[nodiscard]] static std::int64_t Hash(const std::uint8_t* bytes, std::size_t len);

  // Rebuilds an assembly-qualified type name from its ","-separated pieces,
  // dropping the assembly, version, culture and core-library pieces and keeping
  // a public-key-token piece only from its first "]" on.
  [[nodiscard]] static std::string HandleTypeFullName(std::string_view name);
};

}  // namespace Networks
