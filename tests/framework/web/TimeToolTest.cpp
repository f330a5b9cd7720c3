/*
 * Checks reading the current time from the Date header of a web server. The address is a setting
 * in Prefs, which the tests point at a loopback server before they ask for the time. A readable
 * date comes back as local time, a reply without one gives a fixed earliest date, and a failed
 * request or unreadable date gives the device time with a console error. The corrected variant
 * adds half the round trip.
 */
#include "framework/web/TimeTool.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>

#include "platform/console/Console.h"
#include "platform/storage/Prefs.h"
#include "tests/support/LoopbackWebServer.h"

namespace {

using namespace std::chrono;
using namespace std::chrono_literals;

const sys_seconds kServerDate = sys_days{year{1994} / 11 / 6} + 8h + 49min + 37s;

// An empty date leaves the header out altogether, which is a different case from a header that
// cannot be read.
ServedReply Dated(std::string date) {
  ServedReply reply = ServedReply::Ok("<html></html>");
  if (!date.empty()) reply.headers.emplace_back("Date", std::move(date));
  return reply;
}

// The time source lives in Prefs, so emptying it around a test restores the default address. The
// console capture is a member and therefore already listens when the test body starts.
class TimeToolTest : public ::testing::Test {
 protected:
  void SetUp() override { Prefs::DeleteAll(); }
  void TearDown() override { Prefs::DeleteAll(); }

  // Has to run before the time is requested, as the address is looked up from the setting.
  static void UseTimeSource(const LoopbackWebServer& server) {
    Prefs::SetString(std::string(TimeTool::kTimeSourceKey), server.Url("/time"));
  }
  [[nodiscard]] int NetTimeErrors() const {
    return console.Count(LogChannel::Error, TimeTool::kNetTimeError);
  }

  ConsoleCapture console;
};

TEST_F(TimeToolTest, TimeSourceIsASettingWithAPublicHttpsDefault) {
  EXPECT_EQ(TimeTool::TimeSource(), "https://example.com/");
  // The key is spelled out instead of using kTimeSourceKey, so a renamed key, which would orphan
  // stored settings, fails here.
  Prefs::SetString("TimeTool.timeSource", "https://time.example.org/");
  EXPECT_EQ(TimeTool::TimeSource(), "https://time.example.org/");
}

struct FormCase {
  std::string name;
  std::string date;
};

// TimeToolTest is already a test class, so the parameter comes in through WithParamInterface
// instead of a second Test base.
class DateFormTest : public TimeToolTest, public ::testing::WithParamInterface<FormCase> {};

TEST_P(DateFormTest, ReadsTheServersDateHeaderAsLocalTime) {
  LoopbackWebServer server([&](const ServedRequest&) { return Dated(GetParam().date); });
  UseTimeSource(server);
  // The expected value goes through ToLocal as well, so the test holds in whatever zone the
  // machine uses.
  EXPECT_EQ(TimeTool::GetNetDateTime(), TimeTool::ToLocal(kServerDate));
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_EQ(server.Requests()[0].method, "GET");
  EXPECT_EQ(NetTimeErrors(), 0);
}

INSTANTIATE_TEST_SUITE_P(Forms, DateFormTest,
                         ::testing::Values(FormCase{"ImfFixdate", "Sun, 06 Nov 1994 08:49:37 GMT"},
                                           FormCase{"Rfc850", "Sunday, 06-Nov-94 08:49:37 GMT"},
                                           FormCase{"Asctime", "Sun Nov  6 08:49:37 1994"}),
                         [](const auto& info) { return info.param.name; });

TEST_F(TimeToolTest, ReplyWithoutADateGivesTheEarliestDate) {
  LoopbackWebServer server([](const ServedRequest&) { return Dated(""); });
  UseTimeSource(server);
  // A missing date counts as an answer and not as a failure: no error is logged, and the corrected
  // variant adds no travel time to it.
  EXPECT_EQ(TimeTool::GetNetDateTime(), TimeTool::kEarliestDate);
  EXPECT_EQ(TimeTool::GetNetDateTimeCorrected(), TimeTool::kEarliestDate);
  EXPECT_EQ(NetTimeErrors(), 0);
  const auto earliest = year_month_day(floor<days>(TimeTool::kEarliestDate));
  EXPECT_EQ(earliest, year{1} / 1 / 1);
}

TEST_F(TimeToolTest, LastDateHeaderWinsAndNamesMatchInAnyCase) {
  LoopbackWebServer server([](const ServedRequest&) {
    ServedReply reply = Dated("Sat, 05 Nov 1994 00:00:00 GMT");
    // The second header differs in both case and day. Taking the first, or matching names exactly,
    // would give 5 November.
    reply.headers.emplace_back("date", "Sun, 06 Nov 1994 08:49:37 GMT");
    return reply;
  });
  UseTimeSource(server);
  EXPECT_EQ(TimeTool::GetNetDateTime(), TimeTool::ToLocal(kServerDate));
}

struct FallbackCase {
  std::string name;
  ServedReply reply;
};

class FallbackTest : public TimeToolTest, public ::testing::WithParamInterface<FallbackCase> {};

TEST_P(FallbackTest, FallsBackToTheDeviceTimeWithTheError) {
  LoopbackWebServer server([&](const ServedRequest&) { return GetParam().reply; });
  UseTimeSource(server);
  // The device clock is read before and after the call, and the result must lie between. The
  // server's 1994 date would fall below the lower bound.
  const TimeTool::DateTime before = TimeTool::Now();
  const TimeTool::DateTime result = TimeTool::GetNetDateTime();
  EXPECT_GE(result, before);
  EXPECT_LE(result, TimeTool::Now());
  EXPECT_EQ(NetTimeErrors(), 1);
}

// Carries a readable date on purpose, so that the 500 status alone must cause the fallback.
ServedReply ErrorStatus() {
  ServedReply reply = Dated("Sun, 06 Nov 1994 08:49:37 GMT");
  reply.status = 500;
  reply.reason = "Internal Server Error";
  return reply;
}

INSTANTIATE_TEST_SUITE_P(Cases, FallbackTest,
                         ::testing::Values(FallbackCase{"UnparsableDate", Dated("yesterday")},
                                           FallbackCase{"ErrorStatus", ErrorStatus()},
                                           FallbackCase{"Dropped", ServedReply::With(ServedReply::Answer::Dropped)}),
                         [](const auto& info) { return info.param.name; });

TEST_F(TimeToolTest, ServerThatIsGoneGivesTheDeviceTimeAndTheError) {
  LoopbackWebServer server([](const ServedRequest&) { return Dated("Sun, 06 Nov 1994 08:49:37 GMT"); });
  UseTimeSource(server);
  // Stopped after its address has been stored, so the request goes to a port where this server no
  // longer answers.
  server.Stop();
  const TimeTool::DateTime before = TimeTool::Now();
  const TimeTool::DateTime result = TimeTool::GetNetDateTime();
  EXPECT_GE(result, before);
  EXPECT_LE(result, TimeTool::Now());
  EXPECT_EQ(NetTimeErrors(), 1);
  // The literal text is checked besides the constant, so a changed message is noticed.
  EXPECT_EQ(console.Count(LogChannel::Error, "获取网络时间错误"), 1);
}

TEST_F(TimeToolTest, TimeSourceThatIsNotAWebAddressFallsBack) {
  // A plain path has no web scheme, so it must end in the same fallback and the same single error.
  Prefs::SetString(std::string(TimeTool::kTimeSourceKey), "/etc/hostname");
  const TimeTool::DateTime before = TimeTool::Now();
  EXPECT_GE(TimeTool::GetNetDateTime(), before);
  EXPECT_EQ(NetTimeErrors(), 1);
}

// The server answers late, so the round trip is long enough to show: the
// corrected time is the stated one moved on by half of it, and never more
// than the whole exchange as the caller measured it.
TEST_F(TimeToolTest, CorrectedTimeLiesWithinTheRoundTripOfTheServersClock) {
  constexpr auto kDelay = 120ms;
  LoopbackWebServer server([&](const ServedRequest&) {
    ServedReply reply = Dated("Sun, 06 Nov 1994 08:49:37 GMT");
    reply.delay = kDelay;
    return reply;
  });
  UseTimeSource(server);
  const auto start = steady_clock::now();
  const TimeTool::DateTime corrected = TimeTool::GetNetDateTimeCorrected();
  const auto roundTrip = steady_clock::now() - start;
  const TimeTool::DateTime stated = TimeTool::ToLocal(kServerDate);

  // Half of the 120 ms delay is 60 ms, the least that the correction can add, since the round trip
  // includes the whole delay. DateTime must therefore keep fractions of a second.
  EXPECT_GE(corrected - stated, duration_cast<milliseconds>(kDelay / 2));
  // The caller's measurement encloses the exchange, which makes it an upper bound for the
  // correction.
  EXPECT_LE(corrected - stated, roundTrip);
  // The plain variant returns the header's time unchanged, however late the reply comes.
  EXPECT_EQ(TimeTool::GetNetDateTime(), stated);
}

TEST_F(TimeToolTest, WorksFromAnyThread) {
  LoopbackWebServer server([](const ServedRequest&) { return Dated("Sun, 06 Nov 1994 08:49:37 GMT"); });
  UseTimeSource(server);
  TimeTool::DateTime fromWorker{};
  std::thread worker([&] { fromWorker = TimeTool::GetNetDateTimeCorrected(); });
  // Joining first makes the worker's write to fromWorker visible here and keeps the two threads
  // from touching it at once.
  worker.join();
  EXPECT_GE(fromWorker, TimeTool::ToLocal(kServerDate));
  EXPECT_LT(fromWorker, TimeTool::ToLocal(kServerDate) + 60s);  // half a round trip, however slow
}

// The zone is fixed for the test; nothing else reads it meanwhile.
TEST(TimeToolLocalTest, ConvertsToTheDevicesZone) {
  const char* saved = std::getenv("TZ");
  // Copied because the setenv calls below may invalidate the pointer that getenv returned.
  const std::string previous = saved ? saved : "";
  ::setenv("TZ", "JST-9", 1);
  ::tzset();
  // In POSIX notation the sign is reversed: JST-9 lies nine hours ahead of UTC, so 08:49:37
  // becomes 17:49:37.
  const TimeTool::DateTime local = TimeTool::ToLocal(kServerDate);
  ::setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1);
  ::tzset();
  // The rule ends daylight time on the first Sunday in November at 2:00, which in 1994 is this
  // very day. That is 06:00 UTC, so 08:49:37 UTC already counts as winter time, five hours behind.
  // In July the offset is four hours, and 12:00 becomes 8:00.
  const TimeTool::DateTime winter = TimeTool::ToLocal(kServerDate);
  const TimeTool::DateTime summer = TimeTool::ToLocal(sys_days{year{1994} / 7 / 1} + 12h);
  // The zone belongs to the whole process, so it is put back before the checks. A variable that
  // was unset is removed again, since an empty TZ is not the same as none.
  if (saved) ::setenv("TZ", previous.c_str(), 1);
  else ::unsetenv("TZ");
  ::tzset();

  EXPECT_EQ(local, local_days{year{1994} / 11 / 6} + 17h + 49min + 37s);
  EXPECT_EQ(winter, local_days{year{1994} / 11 / 6} + 3h + 49min + 37s);
  EXPECT_EQ(summer, local_days{year{1994} / 7 / 1} + 8h);
}

}  // namespace
