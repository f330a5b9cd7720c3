#include "framework/net/CommonMethod.h"

namespace Networks {
namespace {

// Assembly name of the core library in assembly-qualified type names.
constexpr std::string_view kCoreLibrary = "mscorlib";

bool Contains(std::string_view text, std::string_view needle) {
  return text.find(needle) != std::string_view::npos;
}

void AppendPiece(std::string& out, std::string_view piece) {
  if (Contains(piece, "Assembly") || Contains(piece, "Version") || Contains(piece, "Culture") ||
      Contains(piece, kCoreLibrary)) {
    return;
  }
  if (Contains(piece, "PublicKeyToken")) {
    const auto bracket = piece.find(']');
    if (bracket != std::string_view::npos) out.append(piece.substr(bracket));
    return;
  }
  out.append(piece);
}

}  // namespace

std::int64_t CommonMethod::Hash(const std::uint8_t* bytes, std::size_t len) {
  // Each byte moves up 7 bits per later byte, so a byte followed by ten or
  // more is shifted out of the 64 bits entirely: only the last ten bytes count.
  // Unfolded, H is the xor of each byte shifted by 7 bits per byte after it;
  // the terms do not depend on each other, unlike the fold's steps.
  constexpr std::size_t kBytesThatCount = 10;
  const std::size_t counted = len < kBytesThatCount ? len : kBytesThatCount;
  std::uint64_t h = 0;
  for (std::size_t after = 0; after < counted; ++after)
    h ^= std::uint64_t{bytes[len - 1 - after]} << (7 * after);
  return static_cast<std::int64_t>(h);
}

std::string CommonMethod::HandleTypeFullName(std::string_view name) {
  std::string out;
  std::size_t start = 0;
  while (true) {
    const auto comma = name.find(',', start);
    AppendPiece(out, name.substr(start, comma == std::string_view::npos ? comma : comma - start));
    if (comma == std::string_view::npos) return out;
    start = comma + 1;
  }
}

}  // namespace Networks
