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
  constexpr std::size_t kBytesThatCount = 10;
  std::uint64_t h = 0;
  for (std::size_t i = len > kBytesThatCount ? len - kBytesThatCount : 0; i < len; ++i) h = (h << 7) ^ bytes[i];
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
