/*
 * Checks logging from worker threads, where a call queues a record and Log::Thread::Update later
 * writes the queued records to the console. Tests queue records, from workers or from the test
 * thread itself, drain them and then read the capture. Each written record ends in a stack trace,
 * which most checks cut off with MessageOf. The queue and the level are shared static state, so
 * the fixture drains the one and restores the other.
 */
#include "framework/log/LogThread.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/console/Console.h"

namespace {

using QV::Log;
using QV::LogColor;
using QV::LogLevel;

class LogThreadTest : public ::testing::Test {
 protected:
  // Drains first and clears second: records left in the queue by an earlier test go to the capture
  // and are then thrown away.
  void SetUp() override { Log::Thread::Update(); capture.Clear(); }
  // The level mask is static, so the next test would otherwise start with the reduced one set
  // here.
  void TearDown() override { Log::SetLogLevel(LogLevel::Info | LogLevel::Debug | LogLevel::Warn | LogLevel::Error); }
  ConsoleCapture capture;
};

// The message part of a record: everything before its stack-trace suffix.
std::string MessageOf(const std::string& text) { return text.substr(0, text.find('\n')); }

TEST_F(LogThreadTest, WorkerRecordsAppearAtTheDrainInCallOrder) {
  std::thread worker([] {
    Log::Thread::Error("first {0}", 1);
    Log::Thread::Error("second");
  });
  // Joining before the count makes the zero meaningful: both records are surely queued by now and
  // still unwritten.
  worker.join();
  EXPECT_EQ(capture.Count(LogChannel::Error), 0);

  Log::Thread::Update();
  const auto errors = capture.Texts(LogChannel::Error);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(MessageOf(errors[0]), "<color=#FF0000>[Thread]</color> first 1");
  EXPECT_EQ(MessageOf(errors[1]), "<color=#FF0000>[Thread]</color> second");
}

TEST_F(LogThreadTest, EachTypeGoesToItsChannelWithItsTag) {
  Log::Thread::Debug("d");
  Log::Thread::Warning("w");
  Log::Thread::DebugColor("c", LogColor::cyan);
  Log::Thread::Update();
  const auto infos = capture.Texts(LogChannel::Info);
  ASSERT_EQ(infos.size(), 2u);
  EXPECT_EQ(MessageOf(infos[0]), "<color=#993399>[Thread]</color> d");
  // A coloured debug record carries its own colour tag after a leading space and has no [Thread]
  // tag.
  EXPECT_EQ(MessageOf(infos[1]), " <color=cyan>c</color>");
  EXPECT_EQ(MessageOf(capture.Texts(LogChannel::Warning).at(0)), "<color=#FFFF00>[Thread]</color> w");
}

TEST_F(LogThreadTest, StackTraceSuffixHasOneTaggedLinePerFrame) {
  Log::Thread::Error("boom");
  Log::Thread::Update();
  const std::string text = capture.Texts(LogChannel::Error).at(0);
  const std::string suffix = text.substr(text.find('\n'));
  // rfind with position 0 can match at the start alone, so this tests that the suffix begins with
  // the frame tag.
  EXPECT_EQ(suffix.rfind("\n<color=#003399> ", 0), 0u);
  EXPECT_NE(suffix.find("</color> (at <color=#cc0033>"), std::string::npos);
  EXPECT_NE(suffix.find("</color>:<color=#cc5500>"), std::string::npos);
  std::size_t frames = 0;
  // Each frame line opens with this marker, so counting markers counts frames; going on from at +
  // 1 steps past the one just found.
  for (std::size_t at = suffix.find("\n<color=#003399> "); at != std::string::npos;
       at = suffix.find("\n<color=#003399> ", at + 1)) {
    ++frames;
  }
  EXPECT_GE(frames, 2u);  // the trace builder itself, then its callers
  // This test file has to show up among the frames, so the trace reaches the code that made the
  // log call.
  EXPECT_NE(suffix.find("LogThreadTest.cpp</color>:<color=#cc5500>"), std::string::npos) << suffix;
  // The closing text is 10 characters long: 8 for the tag, the bracket and the line feed.
  EXPECT_EQ(suffix.substr(suffix.size() - 10), "</color>)\n");
}

TEST_F(LogThreadTest, LevelIsTestedWhenQueuedNotWhenDrained) {
  Log::SetLogLevel(LogLevel::Warn | LogLevel::Error);
  Log::Thread::Debug("dropped");
  Log::Thread::DebugColor("dropped", LogColor::red);
  // Debug alone is switched on for the second call, then everything is switched off before the
  // drain. "kept" must still appear, because the drain does not test the level again.
  Log::SetLogLevel(LogLevel::Debug);
  Log::Thread::Debug("kept");
  Log::SetLogLevel(LogLevel::None);
  Log::Thread::Update();
  const auto infos = capture.Texts(LogChannel::Info);
  ASSERT_EQ(infos.size(), 1u);
  EXPECT_EQ(MessageOf(infos[0]), "<color=#993399>[Thread]</color> kept");
}

TEST_F(LogThreadTest, DrainOfPointsOrNothingWritesNothing) {
  Log::Thread::Update();
  // Points go through the same Update call but must leave no console text, whichever overload or
  // optional arguments are used.
  Log::Thread::DrawPoint(Vector3(1, 2, 3), 7);
  Log::Thread::DrawPoint(Vector3(1, 2, 3));
  Log::Thread::DrawColorPoint(Vector3(), Color(0, 1, 0, 1), 0.5f, 2.0f);
  Log::Thread::Update();
  EXPECT_TRUE(capture.Messages().empty());
}

TEST_F(LogThreadTest, ManyWorkersWhileTheMainThreadDrains) {
  constexpr int kWorkers = 4;
  constexpr int kEach = 5;
  std::vector<std::thread> workers;
  for (int w = 0; w < kWorkers; ++w) {
    // w is captured by value, since the loop changes it while the threads are already running.
    workers.emplace_back([w] {
      for (int n = 0; n < kEach; ++n) Log::Thread::Warning("{0}:{1}", w, n);
    });
  }
  // These drains overlap with the workers on purpose, so queueing and draining run against each
  // other.
  for (int drains = 0; drains < 50; ++drains) Log::Thread::Update();
  for (auto& worker : workers) worker.join();
  // Picks up whatever was queued after the last overlapping drain; with all workers joined nothing
  // more can arrive.
  Log::Thread::Update();
  const auto warnings = capture.Texts(LogChannel::Warning);
  ASSERT_EQ(warnings.size(), static_cast<size_t>(kWorkers * kEach));
  // Each worker's records keep its own order.
  std::vector<int> next(kWorkers, 0);
  for (const std::string& text : warnings) {
    // Cuts off the tag by its length, which leaves "worker:number", for example "2:4".
    const std::string message = MessageOf(text).substr(std::string("<color=#FFFF00>[Thread]</color> ").size());
    // Reading one character is enough because kWorkers is below 10.
    const int w = message[0] - '0';
    // next[w] is the number expected from this worker, so a lost, repeated or swapped record of
    // that worker breaks the match.
    EXPECT_EQ(message, std::to_string(w) + ":" + std::to_string(next[w]++));
  }
}

}  // namespace
