/*
 * Checks a formatter that replaces numbered placeholders in a string with its arguments, in the
 * style of .NET composite formatting. A placeholder holds an index, then optionally a width after
 * a comma and a format after a colon; the value is turned into text first and padded afterwards.
 * Without a format the type decides the text. Malformed strings throw FormatError.
 */
#include "framework/util/TextFormat.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace {

// Stands for class types, whose text comes from their own ToString.
struct Point {
  int x, y;
  std::string ToString() const { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }
};

// Has no text of its own, so it prints as its number: C gives 2.
enum class Kind { A, B, C };

TEST(TextFormat, NumericFormats) {
  struct Case {
    std::string got, want;
  };
  // The D width counts digits without the sign, so -7 with D3 gives -007. G3 switches to exponent
  // form for 12345 because its exponent, 4, is not below the three digits asked for.
  const Case cases[] = {
      {TextFormat::Format("{0:f3}", 12.5f), "12.500"},
      {TextFormat::Format("{0:F0}", 2.5), "3"},          // ties away from zero
      {TextFormat::Format("{0:F2}", 0.125), "0.13"},     // an exact tie
      {TextFormat::Format("{0:F2}", -0.125), "-0.13"},
      {TextFormat::Format("{0:F2}", 1.005), "1.00"},     // 1.005 is slightly below the tie
      {TextFormat::Format("{0:F}", 3.14159), "3.14"},    // two decimals by default
      {TextFormat::Format("{0:F2}", -0.001), "0.00"},    // no sign on a zero result
      {TextFormat::Format("{0:N1}", 1234.5), "1,234.5"},
      {TextFormat::Format("{0:N2}", 1234567.891), "1,234,567.89"},
      {TextFormat::Format("{0:N3}", 1.2345678), "1.235"},
      {TextFormat::Format("{0:N0}", -999999.5), "-1,000,000"},
      {TextFormat::Format("{0:D2}", 5), "05"},
      {TextFormat::Format("{0:D3}", -7), "-007"},
      {TextFormat::Format("{0:X2}", 255), "FF"},
      {TextFormat::Format("{0:x}", 3054), "bee"},
      {TextFormat::Format("{0:X}", -1), "FFFFFFFF"},     // the value's own width
      {TextFormat::Format("{0:G15}", 1.234567), "1.234567"},
      {TextFormat::Format("{0:G3}", 12345.0), "1.23E+04"},
      {TextFormat::Format("{0:F2}", 7), "7.00"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(TextFormat, DefaultTextOfValues) {
  EXPECT_EQ(TextFormat::Format("{0}", 0.1), "0.1");
  // A float must be printed with float precision; widened to double first, it would show
  // 0.10000000149011612.
  EXPECT_EQ(TextFormat::Format("{0}", 0.1f), "0.1");
  EXPECT_EQ(TextFormat::Format("{0}", 2.0), "2");
  // Exponent form starts at 1E+15 on the large side, and on the small side between 0.0001 and
  // 0.00001.
  EXPECT_EQ(TextFormat::Format("{0}", 1e15), "1E+15");
  EXPECT_EQ(TextFormat::Format("{0}", 123456789012345.0), "123456789012345");
  EXPECT_EQ(TextFormat::Format("{0}", 0.0001), "0.0001");
  EXPECT_EQ(TextFormat::Format("{0}", 0.00001), "1E-05");
  EXPECT_EQ(TextFormat::Format("{0}", std::numeric_limits<double>::infinity()), "Infinity");
  // This value has no positive counterpart in 64 bits, so printing it by negating first would
  // overflow.
  EXPECT_EQ(TextFormat::Format("{0}", std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
  EXPECT_EQ(TextFormat::Format("{0} {1} {2}", true, 'c', std::string("s")), "True c s");
  EXPECT_EQ(TextFormat::Format("{0} {1}", Point{1, 2}, Kind::C), "(1, 2) 2");
}

TEST(TextFormat, PlaceholdersAlignmentAndBraces) {
  EXPECT_EQ(TextFormat::Format("{1}/{0}/{1}", "a", "b"), "b/a/b");
  // A positive width pads on the left, a negative one on the right.
  EXPECT_EQ(TextFormat::Format("[{0,5}][{0,-5}]", 42), "[   42][42   ]");
  // 999999 is still accepted as a width, while 1000000 is among the malformed cases.
  EXPECT_EQ(TextFormat::Format("{0,999999}", 1).size(), 999999u);
  EXPECT_EQ(TextFormat::Format("[{0,6:F1}]", 2.25), "[   2.3]");
  // Doubled braces stand for literal ones, so this reads as {{, then {0}, then }}.
  EXPECT_EQ(TextFormat::Format("{{{0}}}", 7), "{7}");
  EXPECT_EQ(TextFormat::Format("{0:N1}K", 2.5), "2.5K");
  EXPECT_EQ(TextFormat::Format("{0}秒", 59), "59秒");
  EXPECT_EQ(TextFormat::Format("no placeholders"), "no placeholders");
}

TEST(TextFormat, MalformedFormatsThrow) {
  // The argument is a double, which is what makes D2 an error here, and there is just one, so {1}
  // is out of range. Among the widths, 99999999999 does not fit an int and -2147483648 cannot be
  // negated in one.
  for (const char* format : {"{", "}", "{x}", "{0", "{0:F2", "{1}", "{0:Q}", "{0:D2}", "{0,}", "{0,1220212202}",
                             "{0,-2147483648}", "{0,1000000}", "{0,-1000000}", "{0,99999999999}"}) {
    EXPECT_THROW(TextFormat::Format(format, 1.5), FormatError) << format;
  }
}

}  // namespace
