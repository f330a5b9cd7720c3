/*
 * Checks the main-thread log: which kinds pass the level mask, how messages are formatted and
 * coloured, and how AppTime stamps its lines. A ConsoleCapture in the fixture collects what
 * reaches the console, and the assertions compare its texts by channel. The level and the AppTime
 * values are static state shared by all tests, so they have to be put back after use.
 */
#include "framework/log/Log.h"

#include <gtest/gtest.h>

#include "framework/log/AppTime.h"
#include "platform/console/Console.h"

namespace {

using QV::Log;
using QV::LogColor;
using QV::LogLevel;

class LogTest : public ::testing::Test {
 protected:
  // Turns the four kinds back on, since the mask is static and StartsWithEveryKindOn relies on
  // finding it full.
  void TearDown() override { Log::SetLogLevel(LogLevel::Info | LogLevel::Debug | LogLevel::Warn | LogLevel::Error); }
  ConsoleCapture capture;
};

TEST_F(LogTest, StartsWithEveryKindOn) {
  // 4369 is 4096 + 256 + 16 + 1, so exactly four bits are set.
  EXPECT_EQ(static_cast<int>(Log::Level()), 4369);
}

TEST_F(LogTest, LevelFiltersEachChannel) {
  Log::SetLogLevel(LogLevel::Warn | LogLevel::Error);
  Log::Info("info");
  Log::Debug("debug");
  Log::DebugColor("colour", LogColor::red);
  Log::Warning("warn");
  Log::Error("error");
  // Debug and DebugColor write to the Info channel as well, so this one list proves that all three
  // calls were filtered.
  EXPECT_EQ(capture.Texts(LogChannel::Info), std::vector<std::string>{});
  EXPECT_EQ(capture.Texts(LogChannel::Warning), std::vector<std::string>{"warn"});
  EXPECT_EQ(capture.Texts(LogChannel::Error), std::vector<std::string>{"error"});

  Log::SetLogLevel(LogLevel::None);
  Log::Error("silent");
  // The count is still the one from the earlier "error"; "silent" added nothing.
  EXPECT_EQ(capture.Count(LogChannel::Error), 1);
}

TEST_F(LogTest, GetEnableNeedsEveryBit) {
  Log::SetLogLevel(LogLevel::Error);
  // One of the two requested bits is on, which is not enough.
  EXPECT_FALSE(Log::GetEnable(LogLevel::Info | LogLevel::Error));
  EXPECT_TRUE(Log::GetEnable(LogLevel::Error));
  Log::SetLogLevel(LogLevel::None);
  // None asks for no bits, so none can be missing, even with the level at None.
  EXPECT_TRUE(Log::GetEnable(LogLevel::None));
}

// Counts conversions through a pointer to the test's counter, so copies of the argument still add
// to the same number.
struct Counted {
  mutable int* calls;
  std::string ToString() const {
    ++*calls;
    return "counted";
  }
};

TEST_F(LogTest, DisabledMessageBuildsNoText) {
  int calls = 0;
  Log::SetLogLevel(LogLevel::Error);
  // Both the format overload and the single-value overload must test the level before they convert
  // the argument.
  Log::Info("{0}", Counted{&calls});
  Log::Info(Counted{&calls});
  EXPECT_EQ(calls, 0);
  Log::Error(Counted{&calls});
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(capture.Texts(LogChannel::Error), std::vector<std::string>{"counted"});
}

TEST_F(LogTest, FormatsArgumentsOrWritesOneMessageUnchanged) {
  Log::Info("loaded {0} in {1:f3}s", "level", 0.25);
  // A lone string is not parsed as a format, so its braces need no escaping.
  Log::Info("{braces} stay when nothing is formatted");
  Log::Warning(42);
  EXPECT_EQ(capture.Texts(LogChannel::Info),
            (std::vector<std::string>{"loaded level in 0.250s", "{braces} stay when nothing is formatted"}));
  EXPECT_EQ(capture.Texts(LogChannel::Warning), std::vector<std::string>{"42"});
}

TEST_F(LogTest, DebugColorTags) {
  Log::DebugColor("hi", LogColor::red);
  Log::DebugColor("hi", LogColor::grey);
  Log::DebugColor("hi", Color(1, 0, 0, 1));
  // Channels are scaled by 255 and written in hex: 0.2 gives 51 or 33, 0.6 gives 153 or 99. The
  // alpha of 0.5 leaves no trace in the tag.
  Log::DebugColor("hi", Color(0, 0.2f, 0.6f, 0.5f));
  // 2 clamps to FF, -1 to 00, and 0.5 gives 127.5, which rounds up to 128 or 80.
  Log::DebugColor("hi", Color(2, -1, 0.5f, 1));  // out of range channels clamp
  EXPECT_EQ(capture.Texts(LogChannel::Info),
            (std::vector<std::string>{" <color=red>hi</color>", " <color=grey>hi</color>",
                                      " <color=#FF0000>hi</color>", " <color=#003399>hi</color>",
                                      " <color=#FF0080>hi</color>"}));
}

TEST_F(LogTest, AppTimeStampsWithTimeAndFrameWhateverTheLevel) {
  // The values are, in order, time, deltaTime, frameCount, realtimeSinceStartup, unscaledTime and
  // unscaledDeltaTime; the stamp below uses the first and the third.
  AppTime::Update({12.5f, 0.016f, 750, 13.0f, 12.75f, 0.02f});
  EXPECT_EQ(AppTime::deltaTime, 0.016f);
  EXPECT_EQ(AppTime::unscaledTime, 12.75f);
  EXPECT_EQ(AppTime::unscaledDeltaTime, 0.02f);
  EXPECT_EQ(AppTime::realtimeSinceStartup, 13.0f);
  Log::SetLogLevel(LogLevel::None);
  AppTime::LogFormat("loaded");
  AppTime::LogFormat("{0} of {1}", 3, 4);
  EXPECT_EQ(capture.Texts(LogChannel::Info),
            (std::vector<std::string>{"12.500/750 loaded", "12.500/750 3 of 4"}));
  // Zeroes the static clock values so that they do not leak into later tests.
  AppTime::Update({});
}

}  // namespace
