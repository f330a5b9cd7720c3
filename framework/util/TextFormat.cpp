/*
 * Expands composite format strings into text appended to the caller's string. AppendArgs copies
 * the literal stretches, folds doubled braces and has ParsePlaceholder read each placeholder;
 * AppendAligned then writes the value through AppendValue and pads it. AppendValue sends texts,
 * characters, booleans and values without a format to AppendUnformatted, the others through
 * ParseSpec to AppendNumber, which picks a writer by letter. The digits of numbers come from
 * std::to_chars, which ignores the locale, and are then rearranged. Text appended before a
 * FormatError stays in the output.
 */
#include "framework/util/TextFormat.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace {

// A parsed format such as "N2": the letter (upper case) and the precision, if any.
struct Spec {
  char letter = 0;
  std::optional<int> precision;
};

Spec ParseSpec(std::string_view spec) {
  Spec parsed;
  if (spec.empty()) return parsed;
  const char letter = spec.front();
  parsed.letter = static_cast<char>(letter >= 'a' && letter <= 'z' ? letter - 'a' + 'A' : letter);
  const std::string_view digits = spec.substr(1);
  if (digits.empty()) return parsed;
  int precision = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), precision);
  // The number has to fill the rest of the specifier and stay within 99: "n2" yields 'N' and 2,
  // while "N2x" and "N100" throw.
  if (error != std::errc() || end != digits.data() + digits.size() || precision > 99) {
    throw FormatError("invalid format specifier: " + std::string(spec));
  }
  parsed.precision = precision;
  return parsed;
}

// The buffer holds the longest text requested here: a sign, the 309 integer digits of the largest
// double, a point and 99 decimals make 410 characters. The error code is therefore not consulted;
// a higher precision limit needs this sum done again.
template <class... Args>
std::string_view ToChars(char (&buffer)[1500], Args... args) {
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, args...);
  return {buffer, static_cast<std::size_t>(result.ptr - buffer)};
}

// Number of decimals in the exact expansion of a finite double.
int ExactDecimals(double value) {
  // Zero has no set bit for the count below to find.
  if (value == 0) return 0;
  int exponent = 0;
  const double fraction = std::frexp(std::fabs(value), &exponent);
  // The fraction lies in [0.5, 1), so 53 more bits make it a whole number. Without its trailing
  // zero bits the value is an odd number times 2^binaryExponent, and each negative power of two
  // costs one decimal: 0.125 is 1 × 2^-3 and has 3.
  auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
  const int binaryExponent = exponent - 53 + std::countr_zero(mantissa);
  return binaryExponent < 0 ? -binaryExponent : 0;
}

// std::to_chars rounds exact ties to even; ours round them away from zero. A
// tie at `decimals` has exactly one more decimal, and the next double away
// from zero then rounds the same way as the tie should.
double AwayFromZeroTie(double value, int decimals) {
  // The last decimal of a binary fraction is a 5, so exactly one decimal too many means a tie.
  // 0.125 at 2 decimals is moved up a step and gives 0.13, where ties to even would give 0.12.
  if (ExactDecimals(value) != decimals + 1) return value;
  return std::nextafter(value, value < 0 ? -std::numeric_limits<double>::infinity()
                                         : std::numeric_limits<double>::infinity());
}

bool IsAllZeroDigits(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c == '0' || c == '.'; });
}

void AppendGrouped(std::string& out, std::string_view integerDigits) {
  for (std::size_t i = 0; i < integerDigits.size(); ++i) {
    // A comma goes in where a multiple of three digits remains: "1234567" gets one with 6 left and
    // one with 3 left. The test on i keeps "123" from starting with a comma.
    if (i > 0 && (integerDigits.size() - i) % 3 == 0) out += ',';
    out += integerDigits[i];
  }
}

// Fixed-point text; grouped writes "," between groups of three integer digits.
void AppendFixed(std::string& out, double value, int decimals, bool grouped) {
  char buffer[1500];
  std::string_view text =
      ToChars(buffer, AwayFromZeroTie(value, decimals), std::chars_format::fixed, decimals);
  const bool negative = text.front() == '-';
  if (negative) text.remove_prefix(1);
  // The sign is decided after rounding, so -0.004 at 2 decimals writes "0.00" and not "-0.00".
  if (negative && !IsAllZeroDigits(text)) out += '-';
  // With 0 decimals there is no point; clamping npos to the length makes the later substr(point)
  // empty instead of throwing.
  const std::size_t point = std::min(text.find('.'), text.size());
  if (grouped) {
    AppendGrouped(out, text.substr(0, point));
    out += text.substr(point);
  } else {
    out += text;
  }
}

// General format from significant digits (no trailing zeros) and the decimal
// exponent of the first digit: plain unless the exponent is out of range.
void AppendGeneralDigits(std::string& out, bool negative, std::string_view digits, int exponent,
                         int maxDigits) {
  if (negative) out += '-';
  // scale is the number of digits before the decimal point: digits "12345" with exponent 2 give 3,
  // hence "123.45".
  const int scale = exponent + 1;
  const int count = static_cast<int>(digits.size());
  // With a limit of 15, 10^15 has scale 16 and writes "1E+15". At the small end 0.0001 has scale
  // -3 and stays plain, while 0.00001 writes "1E-05".
  if (scale > maxDigits || scale < -3) {
    out += digits.front();
    if (count > 1) {
      out += '.';
      out += digits.substr(1);
    }
    out += exponent < 0 ? "E-" : "E+";
    const int magnitude = exponent < 0 ? -exponent : exponent;
    if (magnitude < 10) out += '0';
    out += std::to_string(magnitude);
  } else if (scale <= 0) {
    out += "0.";
    // For 0.00123 the digits are "123" and scale is -2, so two zeros follow the point.
    out.append(static_cast<std::size_t>(-scale), '0');
    out += digits;
  } else if (scale >= count) {
    out += digits;
    // Refills the zeros trimmed from a whole number: "12" with scale 4 becomes "1200".
    out.append(static_cast<std::size_t>(scale - count), '0');
  } else {
    out += digits.substr(0, static_cast<std::size_t>(scale));
    out += '.';
    out += digits.substr(static_cast<std::size_t>(scale));
  }
}

// Splits std::to_chars scientific text "-d.ddde+XX" into digits and exponent.
void AppendGeneralFromScientific(std::string& out, std::string_view text, int minMaxDigits) {
  const bool negative = text.front() == '-';
  if (negative) text.remove_prefix(1);
  const std::size_t e = text.find('e');
  int exponent = 0;
  std::string_view exponentText = text.substr(e + 1);
  // std::from_chars accepts a leading minus but not a plus.
  if (exponentText.front() == '+') exponentText.remove_prefix(1);
  std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);
  std::string digits;
  for (char c : text.substr(0, e)) {
    if (c != '.') digits += c;
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  // Returning before the sign is used makes negative zero write "0".
  if (digits == "0") {
    out += '0';
    return;
  }
  // The limit grows with the digits present, so a number whose digits all matter stays plain:
  // 1234567890123456 has 16 digits and scale 16, and is written out although the base limit is 15.
  AppendGeneralDigits(out, negative, digits, exponent,
                      std::max(minMaxDigits, static_cast<int>(digits.size())));
}

// Returns true when it has written the value. Callers ask before formatting, because the text of a
// NaN or infinity has no exponent or decimals to take apart.
bool AppendNonFinite(std::string& out, double value) {
  if (std::isnan(value)) {
    out += "NaN";
  } else if (std::isinf(value)) {
    out += value < 0 ? "-Infinity" : "Infinity";
  } else {
    return false;
  }
  return true;
}

// Shortest text that reads back the same; exponent form from 10^15 (10^7 for
// single precision) and below 10^-4.
template <class F>
void AppendShortest(std::string& out, F value) {
  if (AppendNonFinite(out, value)) return;
  char buffer[1500];
  // The value keeps its own type up to std::to_chars: 0.1f gives "0.1", whereas widened to double
  // it would need many more digits to read back the same.
  AppendGeneralFromScientific(out, ToChars(buffer, value, std::chars_format::scientific),
                              std::same_as<F, float> ? 7 : 15);
}

void AppendGeneral(std::string& out, double value, int significant) {
  if (AppendNonFinite(out, value)) return;
  char buffer[1500];
  // The first pass is needed to learn the exponent, which tells how many decimals the wanted
  // digits reach. For 1234.5 with 4 digits it gives 1.234e+03, so decimals is 0; the value is a
  // tie there, and the second pass gives 1.235e+03, written "1235".
  std::string_view text = ToChars(buffer, value, std::chars_format::scientific, significant - 1);
  const int exponent = std::stoi(std::string(text.substr(text.find('e') + 1)));
  const int decimals = significant - 1 - exponent;
  // A negative count must not reach the tie test: whole numbers have 0 exact decimals, so -1 would
  // match every one of them, tie or not.
  if (decimals >= 0) {
    const double tie = AwayFromZeroTie(value, decimals);
    if (tie != value) text = ToChars(buffer, tie, std::chars_format::scientific, significant - 1);
  }
  AppendGeneralFromScientific(out, text, significant);
}

void AppendInteger(std::string& out, const FormatArg& arg, int minDigits) {
  const bool negative = arg.kind() == FormatArg::Kind::Signed && arg.AsSigned() < 0;
  std::uint64_t magnitude = arg.AsUnsigned();
  if (arg.kind() == FormatArg::Kind::Signed) {
    // Subtracting in unsigned arithmetic also works for the lowest 64-bit value, whose negation
    // does not fit a signed integer.
    magnitude = negative ? 0 - static_cast<std::uint64_t>(arg.AsSigned())
                         : static_cast<std::uint64_t>(arg.AsSigned());
  }
  char buffer[1500];
  const std::string_view digits = ToChars(buffer, magnitude);
  if (negative) out += '-';
  // The sign does not count towards the minimum: -5 with D3 writes "-005".
  if (static_cast<int>(digits.size()) < minDigits) {
    out.append(static_cast<std::size_t>(minDigits) - digits.size(), '0');
  }
  out += digits;
}

void AppendHex(std::string& out, const FormatArg& arg, int minDigits, bool upper) {
  std::uint64_t bits = arg.AsUnsigned();
  if (arg.kind() == FormatArg::Kind::Signed) {
    bits = static_cast<std::uint64_t>(arg.AsSigned());
    // Widening to 64 bits filled a negative value with leading ones; the mask cuts it back to its
    // own width, so a 4-byte -1 shows 8 digits, not 16. Eight-byte values skip this, as a shift by
    // 64 is undefined.
    if (arg.Bytes() < 8) bits &= (std::uint64_t{1} << (arg.Bytes() * 8)) - 1;
  }
  char buffer[1500];
  std::string digits(ToChars(buffer, bits, 16));
  if (upper) std::transform(digits.begin(), digits.end(), digits.begin(), [](char c) {
    return static_cast<char>(c >= 'a' && c <= 'f' ? c - 'a' + 'A' : c);
  });
  if (static_cast<int>(digits.size()) < minDigits) {
    out.append(static_cast<std::size_t>(minDigits) - digits.size(), '0');
  }
  out += digits;
}

bool IsInteger(const FormatArg& arg) {
  return arg.kind() == FormatArg::Kind::Signed || arg.kind() == FormatArg::Kind::Unsigned;
}

// Integers are exact in a double only up to 2^53 in magnitude. D and X read the argument itself
// and keep every digit; F, N and G with a precision go through this conversion.
double AsNumber(const FormatArg& arg) {
  switch (arg.kind()) {
    case FormatArg::Kind::Signed:
      return static_cast<double>(arg.AsSigned());
    case FormatArg::Kind::Unsigned:
      return static_cast<double>(arg.AsUnsigned());
    case FormatArg::Kind::Single:
      return arg.AsSingle();
    default:
      return arg.AsDouble();
  }
}

void AppendUnformatted(std::string& out, const FormatArg& arg) {
  switch (arg.kind()) {
    case FormatArg::Kind::Text:
      out += arg.AsText();
      break;
    case FormatArg::Kind::Bool:
      out += arg.AsSigned() != 0 ? "True" : "False";
      break;
    case FormatArg::Kind::Char:
      out += static_cast<char>(arg.AsSigned());
      break;
    case FormatArg::Kind::Single:
      AppendShortest(out, arg.AsSingle());
      break;
    case FormatArg::Kind::Double:
      AppendShortest(out, arg.AsDouble());
      break;
    default:
      AppendInteger(out, arg, 0);
      break;
  }
}

void AppendNumber(std::string& out, const FormatArg& arg, const Spec& spec, std::string_view raw) {
  const double number = AsNumber(arg);
  switch (spec.letter) {
    case 'D':
      if (!IsInteger(arg)) throw FormatError("format D needs an integer: " + std::string(raw));
      AppendInteger(out, arg, spec.precision.value_or(0));
      return;
    case 'X':
      if (!IsInteger(arg)) throw FormatError("format X needs an integer: " + std::string(raw));
      // The case comes from the raw specifier because ParseSpec has already turned the letter into
      // upper case.
      AppendHex(out, arg, spec.precision.value_or(0), raw.front() == 'X');
      return;
    case 'F':
    case 'N':
      if (AppendNonFinite(out, number)) return;
      AppendFixed(out, number, spec.precision.value_or(2), spec.letter == 'N');
      return;
    case 'G':
      // "G" and "G0" go back to the argument rather than to number, so a float keeps its short
      // single-precision form and an integer all its digits.
      if (spec.precision.value_or(0) == 0) {
        AppendUnformatted(out, arg);
      } else {
        AppendGeneral(out, number, *spec.precision);
      }
      return;
    default:
      throw FormatError("unknown format specifier: " + std::string(raw));
  }
}

constexpr int kMaxAlignment = 1000000;

// One placeholder "{index[,alignment][:format]}" starting after its "{".
struct Placeholder {
  std::size_t index = 0;
  int alignment = 0;
  std::string_view spec;
  std::size_t end = 0;  // position after the closing "}"
};

[[noreturn]] void ThrowMalformed(std::string_view format) {
  throw FormatError("malformed format string: " + std::string(format));
}

// The first '{' or '}' at or after pos, or npos. A plain loop: find_first_of
// with a set calls memchr once per character of the format.
std::size_t FindBrace(std::string_view format, std::size_t pos) {
  for (; pos < format.size(); ++pos)
    if (format[pos] == '{' || format[pos] == '}') return pos;
  return std::string_view::npos;
}

std::size_t SkipSpaces(std::string_view format, std::size_t pos) {
  while (pos < format.size() && format[pos] == ' ') ++pos;
  return pos;
}

std::size_t ParseNumber(std::string_view format, std::size_t pos, int& value) {
  const auto [end, error] = std::from_chars(format.data() + pos, format.data() + format.size(), value);
  // Covers both a missing number and one too large for int. A leading minus is accepted, which is
  // how a negative alignment gets in.
  if (error != std::errc()) ThrowMalformed(format);
  return static_cast<std::size_t>(end - format.data());
}

Placeholder ParsePlaceholder(std::string_view format, std::size_t pos) {
  Placeholder placeholder;
  int index = 0;
  // Requiring a digit first turns away "{}" and "{ 0}", and also "{-1}", whose minus ParseNumber
  // would accept and the cast to an unsigned index would make huge.
  if (pos >= format.size() || format[pos] < '0' || format[pos] > '9') ThrowMalformed(format);
  pos = SkipSpaces(format, ParseNumber(format, pos, index));
  placeholder.index = static_cast<std::size_t>(index);
  if (pos < format.size() && format[pos] == ',') {
    // Spaces may surround the number: "{0 , -8 :N1}" reads as index 0, alignment -8 and format
    // "N1".
    pos = SkipSpaces(format, ParseNumber(format, SkipSpaces(format, pos + 1), placeholder.alignment));
    // A width is padding for a column, not a way to ask for gigabytes.
    if (placeholder.alignment <= -kMaxAlignment || placeholder.alignment >= kMaxAlignment)
      throw FormatError("alignment beyond " + std::to_string(kMaxAlignment - 1) + " in: " + std::string(format));
  }
  if (pos < format.size() && format[pos] == ':') {
    // The format runs to the next brace, which has to be a closing one. Spaces inside it are kept,
    // and spec remains a view into the format string.
    const std::size_t close = FindBrace(format, pos + 1);
    if (close == std::string_view::npos || format[close] != '}') ThrowMalformed(format);
    placeholder.spec = format.substr(pos + 1, close - pos - 1);
    pos = close;
  }
  if (pos >= format.size() || format[pos] != '}') ThrowMalformed(format);
  placeholder.end = pos + 1;
  return placeholder;
}

void AppendAligned(std::string& out, const FormatArg& arg, const Placeholder& placeholder) {
  const std::size_t start = out.size();
  // The value is written first since its length is unknown until then; only the part from start on
  // is measured, in bytes. Alignment 5 turns "ab" into three spaces and "ab", alignment -5 puts
  // the spaces after it.
  TextFormat::AppendValue(out, arg, placeholder.spec);
  const std::size_t width = static_cast<std::size_t>(std::abs(placeholder.alignment));
  const std::size_t written = out.size() - start;
  if (written >= width) return;
  if (placeholder.alignment > 0) {
    out.insert(start, width - written, ' ');
  } else {
    out.append(width - written, ' ');
  }
}

}  // namespace

void TextFormat::AppendArgs(std::string& out, std::string_view format, std::span<const FormatArg> args) {
  std::size_t pos = 0;
  while (pos < format.size()) {
    const std::size_t brace = FindBrace(format, pos);
    if (brace == std::string_view::npos) {
      out += format.substr(pos);
      return;
    }
    out += format.substr(pos, brace - pos);
    // Doubled braces are tested before placeholders, from left to right: "{{{0}}}" with 5 gives a
    // literal "{", then the placeholder's "5", then a literal "}".
    const bool doubled = brace + 1 < format.size() && format[brace + 1] == format[brace];
    if (doubled) {
      out += format[brace];
      pos = brace + 2;
      continue;
    }
    // An opening brace may start a placeholder; a single closing one here has nothing to close.
    if (format[brace] == '}') ThrowMalformed(format);
    const Placeholder placeholder = ParsePlaceholder(format, brace + 1);
    // Arguments that no placeholder names are ignored; only an index past the end throws.
    if (placeholder.index >= args.size()) {
      throw FormatError("placeholder {" + std::to_string(placeholder.index) + "} has no argument in: " +
                        std::string(format));
    }
    AppendAligned(out, args[placeholder.index], placeholder);
    pos = placeholder.end;
  }
}

void TextFormat::AppendValue(std::string& out, const FormatArg& arg, std::string_view spec) {
  const bool numeric = arg.kind() != FormatArg::Kind::Text && arg.kind() != FormatArg::Kind::Bool &&
                       arg.kind() != FormatArg::Kind::Char;
  // A specifier for a text, character or boolean is skipped without being parsed, so even an
  // unknown letter passes there, while the same letter throws for a number.
  if (spec.empty() || !numeric) {
    AppendUnformatted(out, arg);
    return;
  }
  AppendNumber(out, arg, ParseSpec(spec), spec);
}
