/*
 * Converts between UTF-8 text and UTF-16LE bytes one code point at a time; either direction
 * refuses the whole input at the first invalid sequence instead of putting in a replacement
 * character. Encoding reads through NextCodePoint, which advances the position itself, and writes
 * through AppendUnit. Decoding joins surrogate pairs and writes through AppendUtf8. No byte order
 * mark is added or stripped: one in the input is converted like other characters.
 */
#include "framework/util/Utf16.h"

#include <cstdint>

namespace {

// Low byte first, whatever the machine's own byte order: 0x20AC becomes AC 20. The unit must fit
// in 16 bits, as the second cast drops anything higher.
void AppendUnit(std::string& out, std::uint32_t unit) {
  out += static_cast<char>(unit & 0xFF);
  out += static_cast<char>(unit >> 8);
}

// Decodes one UTF-8 sequence at pos; none for a malformed, overlong or surrogate one.
std::optional<std::uint32_t> NextCodePoint(std::string_view text, std::size_t& pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  int length = 0;
  std::uint32_t code = 0;
  if (lead < 0x80) {
    ++pos;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2;
    code = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    code = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    code = lead & 0x07;
  } else {
    return std::nullopt;
  }
  // A sequence cut off by the end of the text fails here, before the loop could read past it.
  if (pos + static_cast<std::size_t>(length) > text.size()) return std::nullopt;
  for (int i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[pos + static_cast<std::size_t>(i)]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    code = (code << 6) | (next & 0x3F);
  }
  // Smallest code point that needs each length, indexed by length. C0 80 decodes to 0, below 0x80,
  // so it is refused as overlong.
  static constexpr std::uint32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kMinimum[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return std::nullopt;
  pos += static_cast<std::size_t>(length);
  return code;
}

void AppendUtf8(std::string& out, std::uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

}  // namespace

std::optional<std::string> Utf16::ToUtf16LE(std::string_view text) {
  std::string bytes;
  // Enough for any input: one to three UTF-8 bytes become two bytes, and four become four.
  bytes.reserve(text.size() * 2);
  for (std::size_t pos = 0; pos < text.size();) {
    const std::optional<std::uint32_t> code = NextCodePoint(text, pos);
    if (!code) return std::nullopt;
    if (*code < 0x10000) {
      AppendUnit(bytes, *code);
    } else {
      // U+1F600 gives offset 0xF600, split into 0xD83D and 0xDE00.
      const std::uint32_t offset = *code - 0x10000;
      AppendUnit(bytes, 0xD800 | (offset >> 10));
      AppendUnit(bytes, 0xDC00 | (offset & 0x3FF));
    }
  }
  return bytes;
}

std::optional<std::string> Utf16::FromUtf16LE(std::string_view bytes) {
  if (bytes.size() % 2 != 0) return std::nullopt;
  const auto unitAt = [&bytes](std::size_t i) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
  };
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); i += 2) {
    const std::uint32_t unit = unitAt(i);
    // A low surrogate met here has no partner, because the low half of a valid pair is skipped
    // below.
    if (unit >= 0xDC00 && unit <= 0xDFFF) return std::nullopt;
    if (unit < 0xD800 || unit > 0xDBFF) {
      AppendUtf8(text, unit);
      continue;
    }
    // The size is even, so this holds just when the high surrogate is the last unit.
    if (i + 3 >= bytes.size()) return std::nullopt;
    const std::uint32_t low = unitAt(i + 2);
    if (low < 0xDC00 || low > 0xDFFF) return std::nullopt;
    AppendUtf8(text, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
    i += 2;
  }
  return text;
}
