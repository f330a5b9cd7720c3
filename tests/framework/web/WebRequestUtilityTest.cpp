/*
 * Drives the web utility against a loopback server started per test and compares two records: what
 * the server received, from Requests(), and what the actions saw, in seen_. Each server takes a
 * handler that picks the reply, and a Held reply goes out only after Release, which lets a test
 * fix the order in which transfers end. Time moves in two ways that must not be mixed up:
 * RunUntilCalls and RunForReal run frames and so let actions run, while PollUntil and PollAWhile
 * move the transfers alone. A wait for the expected calls is often followed by RunForReal, so that
 * a surplus call has time to show up.
 */
#include "framework/web/WebRequestUtility.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "WebTestFixture.h"

namespace {

using namespace std::chrono_literals;
using QV::WebRequestUtility;
using Type = WebRequestUtility::RequestType;
using Result = WebRequest::Result;

// The reply's text names the request it answers, so a callback can be matched to its request: a
// GET of /kind?x=1 comes back as "GET /kind?x=1".
ServedReply Echo(const ServedRequest& request) {
  return ServedReply::Ok(request.method + " " + request.target);
}

// --- What each kind sends ---------------------------------------------------

struct KindCase {
  // Serves as the recorder's tag and, through the generator below, as the test name's suffix, so
  // it must be unique and hold only letters, digits or underscores.
  std::string name;
  Type type;
  // Left empty for the GET; the POST kinds below carry either a form or a string.
  std::optional<WebRequestUtility::PostContent> content;
  std::string method;
  std::vector<std::string> contentType;  // as the server sees it: none, or exactly one
  // The bytes on the wire, after escaping, not the content handed to Request.
  std::string body;
};

class KindTest : public WebFixture, public ::testing::WithParamInterface<KindCase> {};

TEST_P(KindTest, SendsMethodContentTypeAndBodyAndCallsBackWithTheReply) {
  const KindCase& c = GetParam();
  LoopbackWebServer server(Echo);
  // A caller's Content-Type goes out on a GET, but never replaces a POST's.
  const auto options = QV::WebRequestOptions().Header("X-Trace", "7").Header("Content-Type", "text/plain");
  const QV::WebRequestHandle handle =
      web().Request(server.Url("/kind?x=1"), Record(c.name), c.type, c.content, options);
  ASSERT_TRUE(handle);
  ASSERT_TRUE(RunUntilCalls(1));

  // The size is asserted before indexing, which also shows that one call sent exactly one request.
  const std::vector<ServedRequest> requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, c.method);
  EXPECT_EQ(requests[0].target, "/kind?x=1");
  // Compares the whole list of values, so a POST that sent the caller's text/plain beside its own
  // type would fail here too.
  EXPECT_EQ(requests[0].Header("Content-Type"), c.contentType);
  EXPECT_EQ(requests[0].body, c.body);
  EXPECT_EQ(requests[0].Header("X-Trace"), std::vector<std::string>{"7"});

  EXPECT_EQ(seen_[0].status, 200);
  EXPECT_EQ(seen_[0].text, c.method + " /kind?x=1");
}

// The expected bodies show where escaping applies. In a form, each value is escaped but the
// joining "=" and "&" are not: {"name", "a b&c"} and {"n", "1"} give name=a%20b%26c&n=1. The
// string kinds are escaped as a whole, separators included, so "a=1&b" becomes a%3D1%26b and "{}"
// becomes %7B%7D. The GET row expects text/plain because the caller's header stands when the kind
// sets none.
INSTANTIATE_TEST_SUITE_P(
    Kinds, KindTest,
    ::testing::Values(
        KindCase{"Get", Type::TEXT_GET, std::nullopt, "GET", {"text/plain"}, ""},
        KindCase{"PostForm", Type::POST_FORM,
                 WebRequestUtility::PostContent(WebForm{{"name", "a b&c"}, {"n", "1"}}), "POST",
                 {"application/x-www-form-urlencoded"}, "name=a%20b%26c&n=1"},
        KindCase{"PostUrlEncoded", Type::POST_URLENCODED,
                 WebRequestUtility::PostContent(std::string("a=1&b")), "POST",
                 {"application/x-www-form-urlencoded"}, "a%3D1%26b"},
        KindCase{"PostJson", Type::POST_JSON, WebRequestUtility::PostContent(std::string("{}")),
                 "POST", {"application/json"}, "%7B%7D"},
        KindCase{"PostXml", Type::POST_XML, WebRequestUtility::PostContent(std::string("<a x='1'/>")),
                 "POST", {"text/xml"}, "%3Ca%20x%3D%271%27%2F%3E"}),
    [](const auto& info) { return info.param.name; });

// Checks that each shorthand leads to the same type and escaping as its kind in the table above.
// The requests are in flight together and may arrive in any order, so they are looked up by target
// rather than by position.
TEST_F(WebFixture, NamedOperationsBuildTheirKinds) {
  LoopbackWebServer server(Echo);
  web().Get(server.Url("/get"), Record("get"));
  web().Post(server.Url("/form"), Record("form"), {{"k", "v"}});
  web().PostUrlEncoded(server.Url("/url"), Record("url"), "x y");
  web().PostJson(server.Url("/json"), Record("json"), "{}");
  web().PostXml(server.Url("/xml"), Record("xml"), "<a/>");
  ASSERT_TRUE(RunUntilCalls(5));

  std::map<std::string, std::pair<std::string, std::string>> seen;  // target -> (type, body)
  for (const ServedRequest& request : server.Requests()) {
    const auto type = request.Header("Content-Type");
    // A request without a Content-Type is filed under its method instead, which is how the GET is
    // recognised below.
    seen[request.target] = {type.empty() ? request.method : type.front(), request.body};
  }
  EXPECT_EQ(seen["/get"], std::make_pair(std::string("GET"), std::string()));
  EXPECT_EQ(seen["/form"], std::make_pair(std::string("application/x-www-form-urlencoded"), std::string("k=v")));
  EXPECT_EQ(seen["/url"], std::make_pair(std::string("application/x-www-form-urlencoded"), std::string("x%20y")));
  EXPECT_EQ(seen["/json"], std::make_pair(std::string("application/json"), std::string("%7B%7D")));
  EXPECT_EQ(seen["/xml"], std::make_pair(std::string("text/xml"), std::string("%3Ca%2F%3E")));
}

// --- Callbacks: once, on the main thread, in completion order -----------------

TEST_F(WebFixture, CallbacksRunOnceOnTheMainThreadInTheOrderRequestsFinished) {
  // The target is sent back as the body, so the text of the callback tagged "a" must be "/a".
  LoopbackWebServer server([](const ServedRequest& request) {
    ServedReply reply = ServedReply::With(ServedReply::Answer::Held);
    reply.body = request.target;
    return reply;
  });
  web().Get(server.Url("/a"), Record("a"));
  web().Get(server.Url("/b"), Record("b"));
  web().Get(server.Url("/c"), Record("c"));
  // No frame runs between here and the Step below, so a callback's frame number must be strictly
  // greater than this one.
  const int startFrame = Time::frameCount;
  ASSERT_TRUE(PollUntilRequests(server, 3));
  EXPECT_TRUE(seen_.empty());

  // The transfers finish b, c, a while no frame runs, so all three are
  // collected by the same frame: the actions still come in that order.
  for (const std::string target : {"/b", "/c", "/a"}) {
    // One transfer is carried to its end before the next is released; releasing them together
    // would leave the finishing order to chance. Answered covers only the server's side, so
    // PollAWhile follows to let the client read the reply.
    server.Release(target);
    ASSERT_TRUE(PollUntil([&] { return server.Answered(target); }));
    PollAWhile();
  }
  // A single frame has to deliver all three, since the tags are checked right after it.
  runtime->Step();
  EXPECT_EQ(Tags(), (std::vector<std::string>{"b", "c", "a"}));
  for (const CallbackSeen& seen : seen_) {
    EXPECT_EQ(seen.thread, std::this_thread::get_id());
    EXPECT_GT(seen.frame, startFrame);
    EXPECT_EQ(seen.result, Result::Success);
    EXPECT_EQ(seen.text, "/" + seen.tag);
  }
  RunForReal(50ms);
  EXPECT_EQ(seen_.size(), 3u);
}

TEST_F(WebFixture, RequestsFinishingInLaterFramesCallBackAsTheyFinish) {
  LoopbackWebServer server([](const ServedRequest&) { return ServedReply::With(ServedReply::Answer::Held); });
  for (const std::string tag : {"a", "b", "c"}) web().Get(server.Url("/" + tag), Record(tag));
  ASSERT_TRUE(PollUntilRequests(server, 3));
  // The target count is worked out before the frames run: with no calls yet it waits for 1, then
  // for 2, then for 3. Each release therefore calls back before the next one is made.
  for (const std::string tag : {"c", "a", "b"}) {
    server.Release("/" + tag);
    ASSERT_TRUE(RunUntilCalls(seen_.size() + 1));
  }
  EXPECT_EQ(Tags(), (std::vector<std::string>{"c", "a", "b"}));
}

// --- Failures that still call back once ----------------------------------------

TEST_F(WebFixture, AddressThatDoesNotAnswerCallsBackOnceFailed) {
  LoopbackWebServer dropping([](const ServedRequest&) { return ServedReply::With(ServedReply::Answer::Dropped); });
  // Two different failures are covered: a port where nothing listens, and a server that takes the
  // request but drops it. Both must give the same result, with status 0 because no HTTP reply
  // arrived.
  web().Get("http://127.0.0.1:" + std::to_string(LoopbackWebServer::ClosedPort()) + "/", Record("closed"));
  web().Get(dropping.Url("/dropped"), Record("dropped"));
  ASSERT_TRUE(RunUntilCalls(2));
  RunForReal(50ms);

  ASSERT_EQ(seen_.size(), 2u);
  for (const CallbackSeen& seen : seen_) {
    EXPECT_EQ(seen.result, Result::ConnectionError) << seen.tag;
    EXPECT_FALSE(seen.error.empty()) << seen.tag;
    EXPECT_EQ(seen.status, 0) << seen.tag;
  }
}

TEST_F(WebFixture, TimeoutCallsBackOnceSayingSoAndNeverAgain) {
  LoopbackWebServer server([](const ServedRequest&) { return ServedReply::With(ServedReply::Answer::Never); });
  // The server never answers, so only the timeout can end this request; 150 ms is far below the 10
  // s bound of RunUntilCalls, which therefore returns because of the callback.
  const QV::WebRequestHandle handle = web().Get(server.Url("/slow"), Record("slow"), QV::WebRequestOptions().Timeout(150ms));
  EXPECT_TRUE(handle.keepWaiting());
  ASSERT_TRUE(RunUntilCalls(1));
  EXPECT_FALSE(handle.keepWaiting());
  handle.Cancel();  // over already: nothing happens
  RunForReal(100ms);

  ASSERT_EQ(seen_.size(), 1u);
  EXPECT_EQ(seen_[0].result, Result::ConnectionError);
  EXPECT_EQ(seen_[0].error, "Request timed out after 150 ms");
}

TEST_F(WebFixture, CancelCallsBackAtOnceAndNeverAgain) {
  LoopbackWebServer server([](const ServedRequest&) { return ServedReply::With(ServedReply::Answer::Held); });
  const QV::WebRequestHandle cancelled = web().Get(server.Url("/cancelled"), Record("cancelled"));
  const QV::WebRequestHandle kept = web().Get(server.Url("/kept"), Record("kept"));
  // Both requests must have reached the server first, so that Cancel acts on a transfer under way
  // and not on one still waiting to start.
  ASSERT_TRUE(PollUntilRequests(server, 2));
  RunForReal(20ms);

  cancelled.Cancel();
  ASSERT_EQ(seen_.size(), 1u);  // before Cancel returned
  EXPECT_EQ(seen_[0].tag, "cancelled");
  EXPECT_EQ(seen_[0].result, Result::ConnectionError);
  EXPECT_EQ(seen_[0].error, "Request cancelled");
  EXPECT_FALSE(cancelled.keepWaiting());
  EXPECT_TRUE(kept.keepWaiting());

  // Neither a second Cancel nor the late reply to the cancelled request may add a call. The only
  // call still due is the one for "kept", which also shows that cancelling one request leaves its
  // neighbour alone.
  cancelled.Cancel();
  server.Release("/cancelled");
  server.Release("/kept");
  ASSERT_TRUE(RunUntilCalls(2));
  RunForReal(50ms);
  EXPECT_EQ(Tags(), (std::vector<std::string>{"cancelled", "kept"}));
  EXPECT_EQ(seen_[1].result, Result::Success);
}

TEST_F(WebFixture, CancelOfARequestThatFinishedButHasNotCalledBackReportsTheCancel) {
  LoopbackWebServer server(Echo);
  const QV::WebRequestHandle handle = web().Get(server.Url("/quick"), Record("quick"));
  // The transfer ends, but no frame runs the routine that would call back.
  ASSERT_TRUE(PollUntil([&] { return server.Answered("/quick"); }));
  PollAWhile();
  // The outcome is settled when the action runs, not when the transfer ends: until then Cancel
  // still wins, and the reply already received is not reported as a success.
  handle.Cancel();
  RunForReal(50ms);
  ASSERT_EQ(seen_.size(), 1u);
  EXPECT_EQ(seen_[0].error, "Request cancelled");
}

TEST_F(WebFixture, ActionsMayStartAndCancelRequests) {
  LoopbackWebServer server([](const ServedRequest& request) {
    return request.target == "/held" ? ServedReply::With(ServedReply::Answer::Held) : Echo(request);
  });
  // Declared before the action that captures it by reference, and alive until RunUntilCalls
  // returns, so the action can cancel through it.
  const QV::WebRequestHandle held = web().Get(server.Url("/held"), Record("held"));
  web().Get(server.Url("/first"), [&](QV::WebResponse&) {
    // Recorded before the Cancel below, because Cancel runs the action of "held" inside this one.
    // Pushing it afterwards would turn the order into held, first. "second" comes last since a new
    // request never calls back from inside Get.
    CallbackSeen first;
    first.tag = "first";
    seen_.push_back(first);
    held.Cancel();
    web().Get(server.Url("/second"), Record("second"));
  });
  ASSERT_TRUE(RunUntilCalls(3));
  EXPECT_EQ(Tags(), (std::vector<std::string>{"first", "held", "second"}));
}

TEST_F(WebFixture, DisablingTheUtilityDropsRequestsWithoutCallingBack) {
  LoopbackWebServer server([](const ServedRequest& request) {
    return request.target == "/dropped" ? ServedReply::With(ServedReply::Answer::Held) : Echo(request);
  });
  const QV::WebRequestHandle handle = web().Get(server.Url("/dropped"), Record("dropped"));
  // The request has to be in flight when the object is disabled; the warning's count of 1 depends
  // on it.
  ASSERT_TRUE(PollUntilRequests(server, 1));
  web().gameObject().SetActive(false);
  EXPECT_EQ(console.Count(LogChannel::Warning, "dropped 1 request(s) in flight"), 1);
  // The handle is over although its action never ran, so code waiting on it is not left hanging.
  EXPECT_FALSE(handle.keepWaiting());
  // Switched on again to show that the utility still works. The held reply is then released late,
  // and only "after" may be recorded.
  web().gameObject().SetActive(true);
  server.Release("/dropped");
  web().Get(server.Url("/after"), Record("after"));
  ASSERT_TRUE(RunUntilCalls(1));
  RunForReal(50ms);
  EXPECT_EQ(Tags(), std::vector<std::string>{"after"});
}

// --- Bad input -----------------------------------------------------------------

struct BadInputCase {
  std::string name;
  std::string url;  // "@" stands for the server's address
  std::vector<WebHeader> headers;
  std::string error;  // a part of the error
};

class BadInputTest : public WebFixture, public ::testing::WithParamInterface<BadInputCase> {};

TEST_P(BadInputTest, CallsBackOnceFailedWithTheReasonAndSendsNothing) {
  const BadInputCase& c = GetParam();
  LoopbackWebServer server(Echo);
  std::string url = c.url;
  // Only the first "@" is replaced, so "@/h" becomes the server's address followed by /h. The
  // header cases need this valid URL: the header is then the only reason to fail, and the empty
  // Requests() below proves that nothing was sent.
  if (const std::size_t at = url.find('@'); at != std::string::npos) url.replace(at, 1, server.Url(""));
  QV::WebRequestOptions options;
  options.headers = c.headers;
  const QV::WebRequestHandle handle = web().Get(url, Record(c.name), options);
  // Bad input still yields a live handle and one failed callback, unlike a request that cannot be
  // built, which yields an empty handle and no callback.
  ASSERT_TRUE(handle);
  EXPECT_TRUE(seen_.empty());  // never from inside the call
  ASSERT_TRUE(RunUntilCalls(1));
  RunForReal(30ms);

  ASSERT_EQ(seen_.size(), 1u);
  // Which failure it is stays open; the case fixes only that it is no success and that the error
  // contains the given part.
  EXPECT_NE(seen_[0].result, Result::Success);
  EXPECT_NE(seen_[0].error.find(c.error), std::string::npos) << seen_[0].error;
  EXPECT_TRUE(server.Requests().empty());
}

// The cases run from the URL's scheme and host to its characters, its syntax and the headers.
// 99999 is over the highest port, 65535. The line breaks would start a header line of their own if
// they were passed on. "content-length" is in lower case, so the refusal cannot hang on the usual
// capitals.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadInputTest,
    ::testing::Values(
        BadInputCase{"NoScheme", "127.0.0.1/x", {}, "no http:// or https://"},
        BadInputCase{"LocalPath", "/etc/hostname", {}, "no http:// or https://"},
        BadInputCase{"FileScheme", "file:///etc/hostname", {}, "unsupported scheme \"file\""},
        BadInputCase{"FtpScheme", "ftp://127.0.0.1/", {}, "unsupported scheme \"ftp\""},
        BadInputCase{"NoHost", "http:///path", {}, "no host"},
        BadInputCase{"Space", "http://127.0.0.1/a b", {}, "space or a control character"},
        BadInputCase{"LineBreak", "http://127.0.0.1/\r\nX-Injected: 1", {}, "control character"},
        BadInputCase{"BadBracket", "http://[::1/", {}, "URL"},
        BadInputCase{"BadPort", "http://127.0.0.1:99999/", {}, "URL"},
        BadInputCase{"HeaderValueLineBreak", "@/h", {{"X-A", "1\r\nX-Injected: 2"}}, "refused the header \"X-A\""},
        BadInputCase{"HeaderNameSpace", "@/h", {{"Bad Name", "1"}}, "refused the header"},
        BadInputCase{"FramingHeader", "@/h", {{"content-length", "0"}}, "refused the header"}),
    [](const auto& info) { return info.param.name; });

TEST_F(WebFixture, ReplyOverTheCapFailsWhetherItsLengthIsKnownOrNot) {
  LoopbackWebServer server([](const ServedRequest& request) {
    ServedReply reply = ServedReply::Ok(std::string(5000, 'x'));
    // With the length sent, the client can know the size beforehand; without it, the size shows
    // only as the body arrives. Both paths must end in the same error.
    reply.sendLength = request.target == "/known";
    return reply;
  });
  web().maxReplyBytes = 4096;
  web().Get(server.Url("/known"), Record("known"));
  web().Get(server.Url("/unknown"), Record("unknown"));
  // The cap is taken when Get is called: the first two requests keep 4096 although it is raised
  // before any frame runs, as their error text shows. The limit is inclusive, so a reply of 5000
  // bytes fits a cap of 5000.
  web().maxReplyBytes = 5000;
  web().Get(server.Url("/fits"), Record("fits"));
  ASSERT_TRUE(RunUntilCalls(3));

  for (const CallbackSeen& seen : seen_) {
    if (seen.tag == "fits") {
      EXPECT_EQ(seen.result, Result::Success);
      EXPECT_EQ(seen.text.size(), 5000u);
      continue;
    }
    EXPECT_EQ(seen.result, Result::DataProcessingError) << seen.tag;
    EXPECT_EQ(seen.error, "the reply is larger than 4096 bytes") << seen.tag;
    // The part read before the cap was hit is not handed to the action.
    EXPECT_TRUE(seen.text.empty()) << seen.tag;
  }
}

TEST_F(WebFixture, RequestThatCannotBeBuiltSaysSoOnceAndCallsNothing) {
  LoopbackWebServer server(Echo);
  // Four ways in which kind and content disagree: a kind cast from a bare number, a POST without
  // content, a form where text is needed and text where a form is needed. Each gives an empty
  // handle and one Info line, and neither action nor server hears of it.
  const std::vector<QV::WebRequestHandle> handles = {
      web().Request(server.Url("/"), Record("kind"), static_cast<Type>(7)),
      web().Request(server.Url("/"), Record("nothing"), Type::POST_JSON),
      web().Request(server.Url("/"), Record("form as text"), Type::POST_XML,
                    WebRequestUtility::PostContent(WebForm{{"a", "b"}})),
      web().Request(server.Url("/"), Record("text as form"), Type::POST_FORM,
                    WebRequestUtility::PostContent(std::string("a"))),
  };
  // The frames give a wrongly queued callback or request the chance to appear before the checks.
  RunForReal(50ms);

  for (const QV::WebRequestHandle& handle : handles) {
    EXPECT_FALSE(handle);
    EXPECT_FALSE(handle.keepWaiting());
  }
  EXPECT_EQ(console.Count(LogChannel::Info, "WebRequest initialise error"), 4);
  EXPECT_TRUE(seen_.empty());
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(WebFixture, ActionThatThrowsIsReportedAndOthersStillRun) {
  LoopbackWebServer server(Echo);
  web().Get(server.Url("/throws"), [](QV::WebResponse&) { throw std::runtime_error("boom"); });
  web().Get(server.Url("/fine"), Record("fine"));
  // Only "fine" records a call, so the wait is for one. The throwing action may come after it, and
  // the extra frames below make room for that.
  ASSERT_TRUE(RunUntilCalls(1));
  RunForReal(30ms);
  EXPECT_EQ(Errors("threw: boom"), 1);
  EXPECT_EQ(Tags(), std::vector<std::string>{"fine"});
}

}  // namespace
