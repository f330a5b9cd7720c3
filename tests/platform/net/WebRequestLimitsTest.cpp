// The reply cap, the exchange's instants and the completion order of WebRequest.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "platform/console/Console.h"
#include "platform/net/WebRequest.h"
#include "tests/support/LoopbackWebServer.h"
#include "tests/support/TestRuntime.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Drives requests through PollAll until done() holds. The 10 s limit makes a stuck request end in
// failed expectations instead of a hang.
void PollUntil(const std::function<bool()>& done) {
  const auto deadline = Clock::now() + 10s;
  while (!done() && Clock::now() < deadline) {
    WebRequest::PollAll();
    std::this_thread::sleep_for(1ms);
  }
}

void PollUntilDone(const WebRequest& request) {
  PollUntil([&] { return request.isDone(); });
}

struct CapCase {
  std::string name;
  // Largest accepted body in bytes, inclusive; 0 sets no limit.
  std::size_t cap;
  bool sendLength;
  bool fits;
};

class ReplyCapTest : public ::testing::TestWithParam<CapCase> {};

// The body is 3000 bytes, so a cap of 2999 must fail and 3000 must pass, with sendLength both on
// and off.
TEST_P(ReplyCapTest, LongerReplyFailsAndKeepsNothing) {
  const CapCase& c = GetParam();
  LoopbackWebServer server([&](const ServedRequest&) {
    ServedReply reply = ServedReply::Ok(std::string(3000, 'x'));
    reply.sendLength = c.sendLength;
    return reply;
  });
  WebRequest request = WebRequest::Get(server.Url("/big"));
  request.SetMaxReplyBytes(c.cap);
  request.Send();
  PollUntilDone(request);

  if (c.fits) {
    EXPECT_EQ(request.result(), WebRequest::Result::Success);
    EXPECT_EQ(request.text().size(), 3000u);
  } else {
    EXPECT_EQ(request.result(), WebRequest::Result::DataProcessingError);
    EXPECT_EQ(request.error(), "the reply is larger than " + std::to_string(c.cap) + " bytes");
    // Bytes that arrived before the cap was hit must not stay readable as if they were a whole
    // reply.
    EXPECT_TRUE(request.data().empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ReplyCapTest,
                         ::testing::Values(CapCase{"LengthOverCap", 2999, true, false},
                                           CapCase{"StreamOverCap", 2999, false, false},
                                           CapCase{"LengthAtCap", 3000, true, true},
                                           CapCase{"StreamAtCap", 3000, false, true},
                                           CapCase{"NoCap", 0, false, true}),
                         [](const auto& info) { return info.param.name; });

// The cap covers files read from disk too: 100 bytes fail at 99 and pass at 100.
TEST(WebRequestLimitsTest, LocalFileOverTheCapFails) {
  TempFolder folder;
  const auto file = folder.path() / "big.bin";
  std::ofstream(file, std::ios::binary) << std::string(100, 'x');
  WebRequest over = WebRequest::Get(file.string());
  over.SetMaxReplyBytes(99);
  over.SendAndWait();
  WebRequest at = WebRequest::Get(file.string());
  at.SetMaxReplyBytes(100);
  at.SendAndWait();

  EXPECT_EQ(over.result(), WebRequest::Result::DataProcessingError);
  EXPECT_EQ(over.error(), "the reply is larger than 99 bytes");
  EXPECT_EQ(at.text().size(), 100u);
}

TEST(WebRequestLimitsTest, InstantsSpanTheServersDelay) {
  LoopbackWebServer server([](const ServedRequest&) {
    ServedReply reply = ServedReply::Ok("late");
    reply.delay = 100ms;
    return reply;
  });
  WebRequest request = WebRequest::Get(server.Url("/late"));
  EXPECT_FALSE(request.sentAt());
  // Taken on the same steady clock as the request's instants, so before and after bracket them.
  const auto before = Clock::now();
  request.SendAndWait();
  const auto after = Clock::now();

  ASSERT_TRUE(request.sentAt() && request.receivedAt());
  EXPECT_GE(*request.sentAt(), before);
  // The send instant comes before the server's 100 ms delay and the receive instant after it, so
  // the gap cannot be shorter than the delay.
  EXPECT_GE(*request.receivedAt() - *request.sentAt(), 100ms);
  EXPECT_LE(*request.receivedAt(), after);

  WebRequest refused = WebRequest::Get("http://127.0.0.1:" + std::to_string(LoopbackWebServer::ClosedPort()) + "/");
  refused.SendAndWait();
  // Nothing was sent or received on a refused connection, so both instants stay empty.
  EXPECT_FALSE(refused.sentAt());
  EXPECT_FALSE(refused.receivedAt());
}

TEST(WebRequestLimitsTest, CompletionOrderFollowsTheOrderRequestsFinished) {
  // Each reply is held until Release names its target, which lets the test choose the finishing
  // order.
  LoopbackWebServer server([](const ServedRequest&) { return ServedReply::With(ServedReply::Answer::Held); });
  WebRequest first = WebRequest::Get(server.Url("/first"));
  WebRequest second = WebRequest::Get(server.Url("/second"));
  first.Send();
  second.Send();
  // Both requests must have reached the server before either is released, so that they truly
  // overlap.
  PollUntil([&] { return server.Requests().size() == 2; });
  // 0 marks a request that has not finished; finished ones get larger numbers.
  EXPECT_EQ(first.completionOrder(), 0u);

  // Released in the reverse of the sending order, so numbering by Send would fail the last check.
  server.Release("/second");
  PollUntilDone(second);
  server.Release("/first");
  PollUntilDone(first);
  EXPECT_GT(second.completionOrder(), 0u);
  EXPECT_GT(first.completionOrder(), second.completionOrder());
}

TEST(WebRequestLimitsTest, RefusedHeaderSaysSo) {
  ConsoleCapture console;
  WebRequest request = WebRequest::Get("http://127.0.0.1/");
  EXPECT_TRUE(request.SetRequestHeader("X-Ok", "1"));
  // The CRLF would end this header's line and start a second header, so the setter returns false.
  EXPECT_FALSE(request.SetRequestHeader("X-Bad", "1\r\nX-Injected: 2"));
}

TEST(WebRequestLimitsTest, TimeoutSaysHowLongItWaited) {
  LoopbackWebServer server([](const ServedRequest&) { return ServedReply::With(ServedReply::Answer::Never); });
  WebRequest request = WebRequest::Get(server.Url("/silent"));
  request.SetTimeout(120ms);
  request.SendAndWait();
  EXPECT_EQ(request.result(), WebRequest::Result::ConnectionError);
  // The message quotes the configured limit, not the measured time, so the text can be compared
  // exactly.
  EXPECT_EQ(request.error(), "Request timed out after 120 ms");
}

}  // namespace
