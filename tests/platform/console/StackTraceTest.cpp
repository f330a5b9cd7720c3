#include "platform/console/StackTrace.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(StackTraceTest, InnermostFrameIsCurrentAndTheCallerFollows) {
  const std::vector<StackFrame> frames = StackTrace::Current();
  ASSERT_GE(frames.size(), 2u);
  EXPECT_TRUE(Contains(frames[0].function, "StackTrace::Current")) << frames[0].function;
  EXPECT_TRUE(Contains(frames[1].function, "InnermostFrameIsCurrentAndTheCallerFollows"))
      << frames[1].function;
  EXPECT_TRUE(Contains(frames[1].file, "StackTraceTest.cpp")) << frames[1].file;
  EXPECT_GT(frames[1].line, 0);
}

TEST(StackTraceTest, SkipDropsInnermostFrames) {
  const std::vector<StackFrame> frames = StackTrace::Current(1);
  ASSERT_FALSE(frames.empty());
  EXPECT_TRUE(Contains(frames[0].function, "SkipDropsInnermostFrames")) << frames[0].function;
}

// A frame of this file in every build type: a lambda run by std::thread is
// inlined into the library's thread entry when optimised, so the trace is taken
// in a function kept out of line and not left by a tail call.
[[gnu::noinline]] std::vector<StackFrame> TraceFromThisFile() {
  std::vector<StackFrame> frames = StackTrace::Current(1);
  asm volatile("" ::: "memory");
  return frames;
}

// Worker threads log with traces too; each resolves its own frames.
TEST(StackTraceTest, ResolvesFramesOnOtherThreads) {
  std::vector<StackFrame> frames[2];
  std::thread first([&] { frames[0] = TraceFromThisFile(); });
  std::thread second([&] { frames[1] = TraceFromThisFile(); });
  first.join();
  second.join();
  for (const std::vector<StackFrame>& trace : frames) {
    ASSERT_FALSE(trace.empty());
    EXPECT_TRUE(Contains(trace[0].function, "TraceFromThisFile")) << StackTrace::ToString(trace);
    EXPECT_TRUE(Contains(trace[0].file, "StackTraceTest.cpp")) << StackTrace::ToString(trace);
  }
}

TEST(StackTraceTest, ToStringWritesOneLinePerFrame) {
  const std::vector<StackFrame> frames{{"f()", "a.cpp", 12}, {"g()", "", 0}, {"", "", 0}};
  EXPECT_EQ(StackTrace::ToString(frames), "f() at a.cpp:12\ng()\n??\n");
}

}  // namespace
