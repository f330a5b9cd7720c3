#include "platform/console/StackTrace.h"

#include <gtest/gtest.h>

namespace {

TEST(StackTraceTest, InnermostFrameIsCurrentAndTheCallerFollows) {
  const std::vector<StackFrame> frames = StackTrace::Current();
  ASSERT_GE(frames.size(), 2u);
  EXPECT_NE(frames[0].function.find("StackTrace::Current"), std::string::npos) << frames[0].function;
  EXPECT_NE(frames[1].function.find("InnermostFrameIsCurrentAndTheCallerFollows"), std::string::npos)
      << frames[1].function;
  EXPECT_NE(frames[1].file.find("StackTraceTest.cpp"), std::string::npos) << frames[1].file;
  EXPECT_GT(frames[1].line, 0);
}

TEST(StackTraceTest, SkipDropsInnermostFrames) {
  const std::vector<StackFrame> frames = StackTrace::Current(1);
  ASSERT_FALSE(frames.empty());
  EXPECT_NE(frames[0].function.find("SkipDropsInnermostFrames"), std::string::npos)
      << frames[0].function;
}

TEST(StackTraceTest, ToStringWritesOneLinePerFrame) {
  const std::vector<StackFrame> frames{{"f()", "a.cpp", 12}, {"g()", "", 0}, {"", "", 0}};
  EXPECT_EQ(StackTrace::ToString(frames), "f() at a.cpp:12\ng()\n??\n");
}

}  // namespace
