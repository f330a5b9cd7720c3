/*
 * Feeds accepted and refused spellings to the two path checks, one for relative paths and one for
 * single file names.
 */
#include "platform/util/SafePath.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace {

TEST(SafePathTest, RelativePathsMustStayBelowTheirFolder) {
  // Dots are refused only as whole segments, so "..name" and "a..b/c" pass.
  for (const char* safe : {"a.ab", "ui/hud.ab", "Config/levels.json", "..name", "a..b/c", ".hidden"})
    EXPECT_TRUE(IsSafeRelativePath(safe)) << safe;
  // Strings with an explicit length, as a C string would end at the embedded null.
  const std::initializer_list<std::string> unsafePaths = {
      "", "/etc/passwd", "../x", "a/../../x", "a/..", "./a", "a/./b", "a//b", "a/", "C:x", "C:/x",
      "a\\..\\..\\x", "\\\\server\\share", "a\nb", "a\x7f" "b", std::string("a\0b", 3)};
  for (const std::string& unsafe : unsafePaths)
    EXPECT_FALSE(IsSafeRelativePath(unsafe)) << unsafe;
}

TEST(SafePathTest, AFileNameIsOneSafeSegment) {
  EXPECT_TRUE(IsSafeFileName("PathMarker"));
  for (const char* unsafe : {"", ".", "..", "ui/PathMarker", "a\\b", "a:b", "a\tb"})
    EXPECT_FALSE(IsSafeFileName(unsafe)) << unsafe;
}

}  // namespace
