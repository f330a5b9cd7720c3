#pragma once
// Composite formatting: numbered placeholders "{index[,alignment][:format]}",
// with "{{" and "}}" for literal braces.
//
// Formats (letter case-insensitive, optional precision digits after it):
//   D  integers, zero-padded to at least `precision` digits: "{0:D2}" -> "05"
//   F  fixed decimals (default 2), rounded half away from zero: "{0:f3}"
//   N  like F with digit grouping: "{0:N1}" -> "1,234.5"
//   G  general, at most `precision` significant digits (0: the shortest text)
//   X  hexadecimal integers, in the letter's case
// Without a format a value writes its shortest text that reads back the same.
// Separators are fixed ("," groups, "." decimals): the output does not depend on
// the process locale. Texts, characters and booleans ignore the format.
// A malformed format string, a placeholder without an argument or an alignment
// of a million or more (either sign) throws FormatError.

#include <array>
#include <concepts>
#include <cstdint>
#include <ostream>
#include <span>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

class FormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Values a placeholder writes directly; anything else is turned into text first.
template <class T>
concept FormatPrimitive = std::is_arithmetic_v<T> || std::is_convertible_v<const T&, std::string_view>;

// One argument of a format call; it only views the value, so it lives inside that call.
class FormatArg {
 public:
  enum class Kind : std::uint8_t { Signed, Unsigned, Single, Double, Bool, Char, Text };

  template <FormatPrimitive T>
  explicit FormatArg(const T& value) : bytes_(static_cast<std::uint8_t>(sizeof(T))) {
    if constexpr (std::is_convertible_v<const T&, std::string_view>) {
      kind_ = Kind::Text;
      text_ = std::string_view(value);
    } else if constexpr (std::same_as<T, bool>) {
      kind_ = Kind::Bool;
      signed_ = value ? 1 : 0;
    } else if constexpr (std::same_as<T, char>) {
      kind_ = Kind::Char;
      signed_ = value;
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
      kind_ = Kind::Signed;
      signed_ = value;
    } else if constexpr (std::is_integral_v<T>) {
      kind_ = Kind::Unsigned;
      unsigned_ = value;
    } else if constexpr (std::same_as<T, float>) {
      kind_ = Kind::Single;
      single_ = value;
    } else {
      kind_ = Kind::Double;
      double_ = static_cast<double>(value);
    }
  }

  Kind kind() const { return kind_; }
  std::int64_t AsSigned() const { return signed_; }
  std::uint64_t AsUnsigned() const { return unsigned_; }
  float AsSingle() const { return single_; }
  double AsDouble() const { return double_; }
  std::string_view AsText() const { return text_; }
  // Width of the original value in bytes: hexadecimal shows negatives in it.
  int Bytes() const { return bytes_; }

 private:
  Kind kind_;
  std::uint8_t bytes_;
  union {
    std::int64_t signed_;
    std::uint64_t unsigned_;
    float single_;
    double double_;
  };
  std::string_view text_;
};

namespace format_detail {

template <class T>
concept HasToStringMember = requires(const T& value) {
  { value.ToString() } -> std::convertible_to<std::string>;
};
template <class T>
concept HasToStringFunction = requires(const T& value) {
  { ToString(value) } -> std::convertible_to<std::string_view>;
};
template <class T>
concept Streamable = requires(std::ostream& stream, const T& value) { stream << value; };

// The text form of a value that is not a primitive: its ToString (member or
// found beside its type), an enumeration's number, or what operator<< writes.
template <class T>
std::string TextOf(const T& value) {
  if constexpr (HasToStringMember<T>) {
    return std::string(value.ToString());
  } else if constexpr (HasToStringFunction<T>) {
    return std::string(ToString(value));
  } else if constexpr (std::is_enum_v<T>) {
    return std::to_string(static_cast<std::underlying_type_t<T>>(value));
  } else {
    static_assert(Streamable<T>, "a formatted value needs ToString or operator<<");
    std::ostringstream stream;
    stream << value;
    return stream.str();
  }
}

// Primitives pass through; other values become their text, which lives until
// the end of the full expression that formats them.
template <class T>
decltype(auto) Viewable(const T& value) {
  if constexpr (FormatPrimitive<T>) {
    return (value);
  } else {
    return TextOf(value);
  }
}

}  // namespace format_detail

class TextFormat {
 public:
  // The formatted text.
  template <class... Args>
  static std::string Format(std::string_view format, const Args&... args) {
    std::string out;
    AppendFormat(out, format, args...);
    return out;
  }

  // Appends the formatted text to out.
  template <class... Args>
  static void AppendFormat(std::string& out, std::string_view format, const Args&... args) {
    AppendViewed(out, format, format_detail::Viewable(args)...);
  }

  // Appends what "{0}" writes for value.
  template <class T>
  static void AppendText(std::string& out, const T& value) {
    AppendFormat(out, "{0}", value);
  }

  static void AppendArgs(std::string& out, std::string_view format, std::span<const FormatArg> args);

  // One value with a format such as "N2" (empty: the shortest text).
  static void AppendValue(std::string& out, const FormatArg& arg, std::string_view spec);

 private:
  template <class... Args>
  static void AppendViewed(std::string& out, std::string_view format, const Args&... args) {
    const std::array<FormatArg, sizeof...(Args)> list{FormatArg(args)...};
    AppendArgs(out, format, list);
  }
};
