/*
 * Checks how colour and bold tags are rendered, and how console messages reach sinks and captures.
 * RenderTags is tested as a plain function from text to text, once stripping and once writing
 * terminal codes. The other tests write through the Console and read the result from a
 * ConsoleCapture or sink, which listens from its creation until it is destroyed or removed.
 */
#include "platform/console/Console.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

// One input with both expected renderings: stripped for plain output, ansi for a terminal. PrintTo
// makes a failing case show its input text.
struct TagCase {
  std::string input;
  std::string stripped;
  std::string ansi;

  friend void PrintTo(const TagCase& c, std::ostream* out) { *out << c.input; }
};

const std::string kRed = "\x1b[38;2;255;0;0m";
// The hex colour 003399 written as decimal red, green and blue: 0, 51 and 153.
const std::string kBlue = "\x1b[38;2;0;51;153m";
// Resets the text colour alone, so bold set around it would stay on.
const std::string kDefault = "\x1b[39m";

class RenderTagsTest : public ::testing::TestWithParam<TagCase> {};

TEST_P(RenderTagsTest, StripsOrColours) {
  const TagCase& c = GetParam();
  EXPECT_EQ(Console::RenderTags(c.input, false), c.stripped);
  EXPECT_EQ(Console::RenderTags(c.input, true), c.ansi);
}

// Names are matched without regard to case, quotes are accepted, and the alpha digits of an
// eight-digit colour have no effect. Five digits or a non-hex digit make a tag invalid, and it is
// then kept in both renderings. A colour left open ends with a full reset in place of the default
// colour code.
INSTANTIATE_TEST_SUITE_P(
    Tags, RenderTagsTest,
    ::testing::Values(
        TagCase{"plain", "plain", "plain"},
        TagCase{" <color=red>hi</color>", " hi", " " + kRed + "hi" + kDefault},
        TagCase{"<color=RED>x</color>", "x", kRed + "x" + kDefault},
        TagCase{"<color=#003399>f</color>", "f", kBlue + "f" + kDefault},
        TagCase{"<color=#FF0000ff>a</color>", "a", kRed + "a" + kDefault},
        TagCase{"<color=\"red\">q</color>", "q", kRed + "q" + kDefault},
        // Closing an inner colour returns to the outer one.
        TagCase{"<color=red>a<color=#003399>b</color>c</color>", "abc",
                kRed + "a" + kBlue + "b" + kRed + "c" + kDefault},
        TagCase{"<b>bold</b>", "bold", "\x1b[1mbold\x1b[22m"},
        // Unknown, malformed and unmatched tags stay as text.
        TagCase{"<color=nope>x</color>", "<color=nope>x</color>", "<color=nope>x</color>"},
        TagCase{"<color=#12345>x", "<color=#12345>x", "<color=#12345>x"},
        TagCase{"<color=#GG0000>x", "<color=#GG0000>x", "<color=#GG0000>x"},
        TagCase{"a < b > c", "a < b > c", "a < b > c"},
        TagCase{"x</color></b>", "x</color></b>", "x</color></b>"},
        TagCase{"<i>x</i><color=red", "<i>x</i><color=red", "<i>x</i><color=red"},
        // A colour left open is reset at the end on a terminal.
        TagCase{"<color=red>open", "open", kRed + "open\x1b[0m"}));

// Captured text is the raw message, so tags are still in it. Error and Write to the error channel
// end up in the same list, in call order.
TEST(ConsoleCaptureTest, RecordsEachChannelWithTagsKept) {
  ConsoleCapture capture;
  Console::Info("<color=red>i</color>");
  Console::Warning("w");
  Console::Error("e1");
  Console::Write(LogChannel::Error, "e2");

  const std::vector<ConsoleMessage> messages = capture.Messages();
  ASSERT_EQ(messages.size(), 4u);
  EXPECT_EQ(messages[0].channel, LogChannel::Info);
  EXPECT_EQ(messages[0].text, "<color=red>i</color>");
  EXPECT_EQ(capture.Texts(LogChannel::Warning), std::vector<std::string>{"w"});
  EXPECT_EQ(capture.Texts(LogChannel::Error), (std::vector<std::string>{"e1", "e2"}));
  EXPECT_EQ(capture.Count(LogChannel::Error), 2);
  // The second argument filters by contained text: of e1 and e2 only the latter has a 2.
  EXPECT_EQ(capture.Count(LogChannel::Error, "2"), 1);
  EXPECT_EQ(capture.Count(LogChannel::Info, "w"), 0);

  capture.Clear();
  EXPECT_TRUE(capture.Messages().empty());
}

// Captures nest. The inner one must put back the state it found, which is silenced, and not simply
// turn output on; only the outer one's end restores it. The outer capture also hears what is
// written while the inner one exists, hence its count of 2.
TEST(ConsoleCaptureTest, SilencesStandardOutputAndRestoresIt) {
  Console::SetStandardOutput(true);
  {
    ConsoleCapture outer;
    EXPECT_FALSE(Console::StandardOutput());
    {
      ConsoleCapture inner;
      Console::Info("both");
      EXPECT_EQ(inner.Count(LogChannel::Info, "both"), 1);
    }
    EXPECT_FALSE(Console::StandardOutput());
    Console::Info("outer only");
    EXPECT_EQ(outer.Count(LogChannel::Info), 2);
  }
  EXPECT_TRUE(Console::StandardOutput());
}

TEST(ConsoleTest, RemovedSinkGetsNothingMore) {
  // Unused apart from keeping these messages off standard output.
  ConsoleCapture silence;
  std::vector<std::string> seen;
  const int id =
      Console::AddSink([&](LogChannel, std::string_view text) { seen.emplace_back(text); });
  Console::Info("one");
  Console::RemoveSink(id);
  Console::Info("two");
  EXPECT_EQ(seen, std::vector<std::string>{"one"});
}

// Eight threads write 200 messages each, so exactly 1600 must arrive. Order between threads is
// left open.
TEST(ConsoleTest, MessagesFromManyThreadsAreAllCaptured) {
  constexpr int kThreads = 8;
  constexpr int kMessages = 200;
  ConsoleCapture capture;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t] {
      for (int i = 0; i < kMessages; ++i) {
        Console::Write(i % 2 ? LogChannel::Warning : LogChannel::Info,
                       "t" + std::to_string(t) + "#" + std::to_string(i));
      }
    });
  }
  for (std::thread& thread : threads) thread.join();

  const std::vector<ConsoleMessage> messages = capture.Messages();
  ASSERT_EQ(messages.size(), static_cast<std::size_t>(kThreads * kMessages));
  for (int t = 0; t < kThreads; ++t) {
    // Each thread's messages arrive whole and in its own order.
    int next = 0;
    // The closing # keeps one thread's number from matching the start of a longer one.
    const std::string prefix = "t" + std::to_string(t) + "#";
    for (const ConsoleMessage& message : messages) {
      if (message.text.starts_with(prefix)) {
        // Comparing with the next expected number catches a lost, repeated or reordered message,
        // and one mixed with another thread's text.
        EXPECT_EQ(message.text, prefix + std::to_string(next));
        ++next;
      }
    }
    EXPECT_EQ(next, kMessages);
  }
}

}  // namespace
