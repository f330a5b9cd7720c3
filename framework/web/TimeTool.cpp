#include "framework/web/TimeTool.h"

#include <algorithm>
#include <ctime>
#include <optional>

#include "framework/web/HttpDate.h"
#include "framework/web/WebAddress.h"
#include "platform/console/Console.h"
#include "platform/net/WebRequest.h"
#include "platform/storage/Prefs.h"
#include "platform/util/TextCase.h"

namespace {

using namespace std::chrono;

TimeTool::DateTime Fallback(std::string_view reason) {
  Console::Error(std::string(TimeTool::kNetTimeError) + ": " + std::string(reason));
  return TimeTool::Now();
}

// Half the round trip of the final exchange plus the time since its reply
// came in; zero when the request has no such instants.
milliseconds Correction(const WebRequest& request) {
  const auto sent = request.sentAt();
  const auto received = request.receivedAt();
  if (!sent || !received) return milliseconds::zero();
  const auto sinceReply = steady_clock::now() - *received;
  return duration_cast<milliseconds>((*received - *sent) / 2 + sinceReply);
}

}  // namespace

TimeTool::DateTime TimeTool::GetNetDateTime() { return Read(false); }

TimeTool::DateTime TimeTool::GetNetDateTimeCorrected() { return Read(true); }

std::string TimeTool::TimeSource() {
  return Prefs::GetString(std::string(kTimeSourceKey), std::string(kDefaultTimeSource));
}

TimeTool::DateTime TimeTool::Now() {
  return ToLocal(time_point_cast<milliseconds>(system_clock::now()));
}

TimeTool::DateTime TimeTool::ToLocal(sys_time<milliseconds> utc) {
  // The zone's offset at that instant, as the C library knows it (TZ or
  // /etc/localtime); thread-safe, unlike std::localtime.
  const std::time_t seconds = system_clock::to_time_t(floor<std::chrono::seconds>(utc));
  std::tm local{};
  if (!localtime_r(&seconds, &local)) return DateTime{utc.time_since_epoch()};
  return DateTime{utc.time_since_epoch() + std::chrono::seconds(local.tm_gmtoff)};
}

TimeTool::DateTime TimeTool::Read(bool corrected) {
  const std::string source = TimeSource();
  if (const std::optional<std::string> problem = WebAddress::Problem(source)) return Fallback(*problem);
  WebRequest request = WebRequest::Get(source);
  request.SetTimeout(kTimeout);
  request.SetMaxReplyBytes(kMaxReplyBytes);
  request.SendAndWait();
  if (request.result() != WebRequest::Result::Success) return Fallback(request.error());

  DateTime result = kEarliestDate;
  const auto now = floor<seconds>(system_clock::now());
  // Header names are compared in any case: over HTTP/2 they arrive as "date".
  for (const WebHeader& header : request.GetResponseHeaders()) {
    if (!EqualsIgnoreCase(header.name, "Date")) continue;
    const std::optional<sys_seconds> date = HttpDate::Parse(header.value, now);
    if (!date) return Fallback("the Date header \"" + header.value + "\" is not an HTTP date");
    result = ToLocal(*date + (corrected ? Correction(request) : milliseconds::zero()));
  }
  return result;
}
