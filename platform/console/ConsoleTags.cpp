// Console::RenderTags: the rich-text colour and bold tags of console messages.

#include <array>
#include <cstdint>
#include <optional>

#include "platform/console/Console.h"
#include "platform/util/TextCase.h"

namespace {

struct Rgb {
  std::uint8_t r, g, b;
};

struct NamedColour {
  std::string_view name;
  Rgb rgb;
};

// The count is part of the type and must match the entries; a larger one would leave entries with
// an empty name.
constexpr std::array<NamedColour, 23> kNamedColours{{
    {"aqua", {0x00, 0xff, 0xff}},      {"black", {0x00, 0x00, 0x00}},
    {"blue", {0x00, 0x00, 0xff}},      {"brown", {0xa5, 0x2a, 0x2a}},
    {"cyan", {0x00, 0xff, 0xff}},      {"darkblue", {0x00, 0x00, 0xa0}},
    {"fuchsia", {0xff, 0x00, 0xff}},   {"green", {0x00, 0x80, 0x00}},
    {"grey", {0x80, 0x80, 0x80}},      {"gray", {0x80, 0x80, 0x80}},
    {"lightblue", {0xad, 0xd8, 0xe6}}, {"lime", {0x00, 0xff, 0x00}},
    {"magenta", {0xff, 0x00, 0xff}},   {"maroon", {0x80, 0x00, 0x00}},
    {"navy", {0x00, 0x00, 0x80}},      {"olive", {0x80, 0x80, 0x00}},
    {"orange", {0xff, 0xa5, 0x00}},    {"purple", {0x80, 0x00, 0x80}},
    {"red", {0xff, 0x00, 0x00}},       {"silver", {0xc0, 0xc0, 0xc0}},
    {"teal", {0x00, 0x80, 0x80}},      {"white", {0xff, 0xff, 0xff}},
    {"yellow", {0xff, 0xff, 0x00}},
}};

enum class TagKind { OpenColour, CloseColour, OpenBold, CloseBold };

struct Tag {
  TagKind kind;
  std::size_t length;  // characters the tag occupies, brackets included
  Rgb rgb{};
};

std::optional<int> HexDigit(char c) {
  c = ToLowerAscii(c);
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return std::nullopt;
}

// Needs at least two characters, which ParseColour ensures by checking the length first. "a5"
// gives 10 * 16 + 5 = 165.
std::optional<std::uint8_t> HexByte(std::string_view two) {
  auto high = HexDigit(two[0]);
  auto low = HexDigit(two[1]);
  if (!high || !low) return std::nullopt;
  return static_cast<std::uint8_t>(*high * 16 + *low);
}

// "#RRGGBB" or "#RRGGBBAA" (alpha is accepted and ignored), or a colour name.
std::optional<Rgb> ParseColour(std::string_view value) {
  // The size check keeps a lone quote from serving as both the opening and the closing one.
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
    value = value.substr(1, value.size() - 2);
  }
  if (!value.empty() && value[0] == '#') {
    if (value.size() != 7 && value.size() != 9) return std::nullopt;
    auto r = HexByte(value.substr(1, 2));
    auto g = HexByte(value.substr(3, 2));
    auto b = HexByte(value.substr(5, 2));
    // Alpha is not used, but it must still be valid hex or the whole tag stays as text.
    if (!r || !g || !b || (value.size() == 9 && !HexByte(value.substr(7, 2)))) return std::nullopt;
    return Rgb{*r, *g, *b};
  }
  for (const NamedColour& named : kNamedColours) {
    if (EqualsIgnoreCase(named.name, value)) return named.rgb;
  }
  return std::nullopt;
}

// Reads the tag that starts text (text[0] == '<'), if it is one we know.
std::optional<Tag> ParseTag(std::string_view text) {
  // For "<b>" the bracket is at 2, so inner is "b" and length is 3. Tag names must match exactly
  // in case; colour names need not.
  const std::size_t close = text.find('>');
  if (close == std::string_view::npos) return std::nullopt;
  const std::string_view inner = text.substr(1, close - 1);
  const std::size_t length = close + 1;
  if (inner == "/color") return Tag{TagKind::CloseColour, length};
  if (inner == "b") return Tag{TagKind::OpenBold, length};
  if (inner == "/b") return Tag{TagKind::CloseBold, length};
  constexpr std::string_view kOpen = "color=";
  if (inner.starts_with(kOpen)) {
    if (auto rgb = ParseColour(inner.substr(kOpen.size()))) {
      return Tag{TagKind::OpenColour, length, *rgb};
    }
  }
  return std::nullopt;
}

// to_string turns the bytes into decimal digits, so red becomes ESC[38;2;255;0;0m, the 24-bit
// foreground sequence.
std::string Foreground(Rgb c) {
  return "\x1b[38;2;" + std::to_string(c.r) + ';' + std::to_string(c.g) + ';' +
         std::to_string(c.b) + 'm';
}

// Builds the output while tracking open colours as a stack and bold as a depth. The tracking also
// runs when escapes are off, so an unmatched close stays as text in both modes. Colour and bold
// are independent and may overlap.
class TagRenderer {
 public:
  explicit TagRenderer(bool ansi) : ansi_(ansi) {}

  // Applies a tag; false when it does not fit (a close without an open) and
  // must be kept as text.
  bool Apply(const Tag& tag) {
    switch (tag.kind) {
      case TagKind::OpenColour:
        colours_.push_back(tag.rgb);
        Emit(Foreground(tag.rgb));
        return true;
      case TagKind::CloseColour:
        if (colours_.empty()) return false;
        colours_.pop_back();
        // Terminals keep no colour stack, so the enclosing colour is sent again: closing blue
        // inside red emits red, and closing red then emits the default foreground.
        Emit(colours_.empty() ? std::string("\x1b[39m") : Foreground(colours_.back()));
        return true;
      case TagKind::OpenBold:
        ++bold_;
        Emit("\x1b[1m");
        return true;
      case TagKind::CloseBold:
        if (bold_ == 0) return false;
        // Only the outermost close ends bold, since a single escape would switch it off for the
        // enclosing tags too.
        if (--bold_ == 0) Emit("\x1b[22m");
        return true;
    }
    return false;
  }

  void Text(std::string_view text) { out_ += text; }

  // Ends the text; styles left open are reset so they do not leak into the
  // terminal's next line.
  std::string Finish() {
    if (!colours_.empty() || bold_ > 0) Emit("\x1b[0m");
    return std::move(out_);
  }

 private:
  void Emit(const std::string& escape) {
    if (ansi_) out_ += escape;
  }

  bool ansi_;
  std::string out_;
  std::vector<Rgb> colours_;
  int bold_ = 0;
};

}  // namespace

std::string Console::RenderTags(std::string_view text, bool ansi) {
  TagRenderer renderer(ansi);
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t next = text.find('<', i);
    if (next == std::string_view::npos) {
      renderer.Text(text.substr(i));
      break;
    }
    renderer.Text(text.substr(i, next - i));
    const std::optional<Tag> tag = ParseTag(text.substr(next));
    if (tag && renderer.Apply(*tag)) {
      i = next + tag->length;
    } else {
      // Only the bracket is kept as text and scanning resumes right after it, so a tag further on
      // is still found: in "<3 <b>x</b>" the first try reads "3 <b" and fails, then "<b>" is
      // recognised.
      renderer.Text("<");
      i = next + 1;
    }
  }
  return renderer.Finish();
}
