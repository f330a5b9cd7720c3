// Base64 texts: what decodes re-encodes to a text that decodes the same (unused
// bits of the last character may be set, as RFC 4648 allows), and any bytes round-trip.
#include "framework/util/Base64.h"
#include "fuzz/FuzzTarget.h"

FUZZ_TARGET(base64) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (const auto decoded = Base64::Decode(text)) FUZZ_CHECK(Base64::Decode(Base64::Encode(*decoded)) == decoded);
  FUZZ_CHECK(Base64::Decode(Base64::Encode(text)) == std::string(text));
  return 0;
}
