/*
 * Exercises the web client end to end against a loopback server and local files. Most cases take
 * the same path: build a request, Send it, let RunFrames call PollAll until it is done, then read
 * the result, error, body and headers. What the client really put on the wire is read from the
 * server's recorded requests. Send only starts a request and polling moves it on, while
 * SendAndWait finishes it within the call. Servers are declared before the requests that use them,
 * so they are destroyed after them.
 */
#include "platform/net/WebRequest.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/console/Console.h"
#include "tests/support/LoopbackWebServer.h"

namespace {

using namespace std::chrono_literals;

// Polls once per "frame" until every request is done; bounded in time.
void RunFrames(std::initializer_list<const WebRequest*> requests) {
  // When time runs out the requests are simply left unfinished, so callers check isDone() or
  // result() afterwards.
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  auto running = [&] {
    // keepWaiting() is false both before Send and after completion, so a request that was never
    // sent does not hold the loop.
    return std::any_of(requests.begin(), requests.end(),
                       [](const WebRequest* r) { return r->keepWaiting(); });
  };
  while (running() && std::chrono::steady_clock::now() < deadline) {
    WebRequest::PollAll();
    std::this_thread::sleep_for(1ms);
  }
}

ServedReply Reply(int status, std::string reason, std::vector<std::pair<std::string, std::string>> headers,
                  std::string body) {
  ServedReply reply;
  reply.status = status;
  reply.reason = std::move(reason);
  reply.headers = std::move(headers);
  reply.body = std::move(body);
  return reply;
}

// Repeats the method and target in the reply, so a test can tell which request it answers. The
// fixed Date gives a header value with spaces and colons that must come back unchanged.
ServedReply EchoTarget(const ServedRequest& request) {
  return Reply(200, "OK", {{"X-Echo", request.target}, {"Date", "Tue, 15 Nov 1994 08:12:31 GMT"}},
               request.method + " " + request.target);
}

TEST(WebRequestTest, GetReturnsStatusHeadersAndTextAcrossFrames) {
  LoopbackWebServer server(EchoTarget);
  WebRequest request = WebRequest::Get(server.Url("/hello?x=1"));
  EXPECT_FALSE(request.keepWaiting());  // not sent yet
  request.Send();
  // Send returns with the request still running, even against a server that answers at once; only
  // polling completes it.
  EXPECT_TRUE(request.keepWaiting());
  EXPECT_FALSE(request.isDone());
  RunFrames({&request});

  ASSERT_TRUE(request.isDone());
  EXPECT_EQ(request.result(), WebRequest::Result::Success);
  EXPECT_EQ(request.error(), "");
  EXPECT_EQ(request.responseCode(), 200);
  EXPECT_EQ(request.text(), "GET /hello?x=1");
  // The server sent "X-Echo"; the lookup ignores case.
  EXPECT_EQ(request.GetResponseHeader("x-echo"), "/hello?x=1");
  EXPECT_EQ(request.GetResponseHeader("Missing"), std::nullopt);
  const std::vector<WebHeader>& headers = request.GetResponseHeaders();
  // At least two, because the reply may carry further headers. These two must come first, in the
  // order they were sent.
  ASSERT_GE(headers.size(), 2u);
  EXPECT_EQ(headers[0].name, "X-Echo");
  EXPECT_EQ(headers[1].name, "Date");
  EXPECT_EQ(headers[1].value, "Tue, 15 Nov 1994 08:12:31 GMT");
}

TEST(WebRequestTest, GetReturnsBinaryBytesWhole) {
  std::string payload(70000, '\0');
  // 7 and 256 share no factor, so each byte value turns up, zero included: i = 37 gives 259 - 256
  // = 3. A body handled as a C string would be cut at its first byte.
  for (std::size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<char>(i * 7 % 256);
  LoopbackWebServer server([&](const ServedRequest&) { return ServedReply::Ok(payload); });
  WebRequest request = WebRequest::Get(server.Url("/image.png"));
  request.Send();
  RunFrames({&request});

  ASSERT_EQ(request.result(), WebRequest::Result::Success);
  // The sizes must match before the comparison, since this form of std::equal reads as many
  // payload bytes as data() holds.
  ASSERT_EQ(request.data().size(), payload.size());
  EXPECT_TRUE(std::equal(request.data().begin(), request.data().end(),
                         reinterpret_cast<const std::uint8_t*>(payload.data())));
}

TEST(WebRequestTest, FormPostSendsUrlEncodedFields) {
  LoopbackWebServer server(EchoTarget);
  WebRequest request =
      WebRequest::Post(server.Url("/form"), WebForm{{"name", "a b&c"}, {"金", "="}, {"empty", ""}});
  request.Send();
  RunFrames({&request});

  ASSERT_EQ(request.result(), WebRequest::Result::Success);
  const std::vector<ServedRequest> seen = server.Requests();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].method, "POST");
  EXPECT_EQ(seen[0].Header("Content-Type"),
            std::vector<std::string>{"application/x-www-form-urlencoded"});
  // A space becomes %20, not +. The & and = inside values are escaped so they cannot split a pair,
  // the non-ASCII name is escaped byte by byte as UTF-8, and an empty value keeps its name and its
  // =.
  EXPECT_EQ(seen[0].body, "name=a%20b%26c&%E9%87%91=%3D&empty=");
}

struct TextPostCase {
  std::string contentType;
  std::string text;
  std::string body;  // as the server receives it

  // googletest calls this when it prints a parameter; giving the size keeps the 5000-byte text out
  // of the output.
  friend void PrintTo(const TextPostCase& c, std::ostream* out) {
    *out << c.contentType << " of " << c.text.size() << " bytes";
  }
};

class TextPostTest : public ::testing::TestWithParam<TextPostCase> {};

// The text is percent-encoded as form data, then the caller's Content-Type
// replaces the default: the server sees exactly one.
TEST_P(TextPostTest, ServerSeesEncodedBodyAndOneContentType) {
  const TextPostCase& c = GetParam();
  LoopbackWebServer server(EchoTarget);
  WebRequest request = WebRequest::Post(server.Url("/post"), c.text);
  // Lower case on purpose: the header must replace the default Content-Type despite the different
  // spelling, not be added beside it.
  request.SetRequestHeader("content-type", c.contentType);
  // The same type passed as an argument must give the same bytes on the wire as setting the header
  // afterwards.
  WebRequest direct = WebRequest::Post(server.Url("/direct"), c.text, c.contentType);
  request.Send();
  direct.Send();
  RunFrames({&request, &direct});

  ASSERT_EQ(request.result(), WebRequest::Result::Success) << request.error();
  ASSERT_EQ(direct.result(), WebRequest::Result::Success) << direct.error();
  const std::vector<ServedRequest> seen = server.Requests();
  ASSERT_EQ(seen.size(), 2u);
  // Both requests run at once and may arrive in either order, so the checks are the same for each
  // and the target in the message tells them apart.
  for (const ServedRequest& one : seen) {
    EXPECT_EQ(one.Header("Content-Type"), std::vector<std::string>{c.contentType}) << one.target;
    EXPECT_EQ(one.body, c.body) << one.target;
    // With an Expect header the client could hold the body back until the server answers 100
    // Continue.
    EXPECT_TRUE(one.Header("Expect").empty());
  }
}

// Punctuation such as {} is escaped to %7B%7D, while the unreserved - . _ ~ pass unchanged. Empty
// text still sends its Content-Type, with an empty body.
INSTANTIATE_TEST_SUITE_P(
    Kinds, TextPostTest,
    ::testing::Values(TextPostCase{"application/json", "{}", "%7B%7D"},
                      TextPostCase{"application/json", R"({"a":"b c"})",
                                   "%7B%22a%22%3A%22b%20c%22%7D"},
                      TextPostCase{"text/xml", "<a x='1'/>", "%3Ca%20x%3D%271%27%2F%3E"},
                      TextPostCase{"application/x-www-form-urlencoded", "ok-._~", "ok-._~"},
                      TextPostCase{"application/json", "", ""},
                      // Large enough that a client would otherwise ask to continue.
                      TextPostCase{"text/plain", std::string(5000, 'z'), std::string(5000, 'z')}));

// A 404 is a complete reply, so its code and body stay readable; ConnectionError is kept for
// exchanges that yield no usable reply.
TEST(WebRequestTest, HttpErrorIsAProtocolErrorWithItsBody) {
  LoopbackWebServer server(
      [](const ServedRequest&) { return Reply(404, "Not Found", {}, "no such page"); });
  WebRequest request = WebRequest::Get(server.Url("/missing"));
  request.Send();
  RunFrames({&request});

  ASSERT_TRUE(request.isDone());
  EXPECT_EQ(request.result(), WebRequest::Result::ProtocolError);
  EXPECT_EQ(request.responseCode(), 404);
  // The error text is the status line as the server sent it.
  EXPECT_EQ(request.error(), "HTTP/1.1 404 Not Found");
  EXPECT_EQ(request.text(), "no such page");
}

TEST(WebRequestTest, RedirectIsFollowedAndOnlyTheFinalReplyKept) {
  LoopbackWebServer server([](const ServedRequest& request) {
    // Both the "moved" body and the Location header belong to the intermediate reply and must not
    // show up in the final one.
    if (request.target == "/old") return Reply(302, "Found", {{"Location", "/new"}}, "moved");
    if (request.target == "/local") {
      return Reply(302, "Found", {{"Location", "file:///etc/hostname"}}, "");
    }
    return EchoTarget(request);
  });
  WebRequest request = WebRequest::Get(server.Url("/old"));
  WebRequest toFile = WebRequest::Get(server.Url("/local"));
  request.Send();
  toFile.Send();
  RunFrames({&request, &toFile});

  EXPECT_EQ(request.result(), WebRequest::Result::Success);
  EXPECT_EQ(request.text(), "GET /new");
  EXPECT_EQ(request.GetResponseHeader("Location"), std::nullopt);
  // A server cannot make the client read a local file.
  EXPECT_EQ(toFile.result(), WebRequest::Result::ConnectionError);
  EXPECT_TRUE(toFile.data().empty());
}

struct FailureCase {
  std::string name;
  std::string url;

  friend void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }
};

class FailedRequestTest : public ::testing::TestWithParam<FailureCase> {};

// None of these URLs yields an HTTP reply, so the code stays 0 and the body empty. keepWaiting()
// must still turn false, or a loop waiting on it would never end.
TEST_P(FailedRequestTest, CompletesOnceAsAConnectionError) {
  WebRequest request = WebRequest::Get(GetParam().url);
  request.Send();
  RunFrames({&request});

  ASSERT_TRUE(request.isDone());
  EXPECT_FALSE(request.keepWaiting());
  EXPECT_EQ(request.result(), WebRequest::Result::ConnectionError);
  EXPECT_FALSE(request.error().empty());
  EXPECT_EQ(request.responseCode(), 0);
  EXPECT_TRUE(request.data().empty());
  const std::string error = request.error();
  WebRequest::PollAll();  // a finished request stays as it is
  EXPECT_EQ(request.error(), error);
}

// The name field becomes part of the test name, where googletest accepts only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Kinds, FailedRequestTest,
    ::testing::Values(
        FailureCase{"ClosedPort",
                    "http://127.0.0.1:" + std::to_string(LoopbackWebServer::ClosedPort()) + "/"},
        FailureCase{"UnsupportedScheme", "gopher://127.0.0.1/"},
        FailureCase{"MalformedUrl", "http://[::1/"},
        FailureCase{"MissingFile", "/nonexistent/folder/file.txt"},
        FailureCase{"Folder", "/tmp"}),
    [](const auto& info) { return info.param.name; });

TEST(WebRequestTest, TimeoutEndsASilentServer) {
  LoopbackWebServer server([](const ServedRequest&) { return ServedReply::With(ServedReply::Answer::Never); });
  WebRequest request = WebRequest::Get(server.Url("/slow"));
  request.SetTimeout(200ms);
  request.Send();
  RunFrames({&request});

  ASSERT_TRUE(request.isDone());
  EXPECT_EQ(request.result(), WebRequest::Result::ConnectionError);
  // Leaving out the first letter matches both "Timed out" and "timed out".
  EXPECT_NE(request.error().find("imed out"), std::string::npos) << request.error();
}

TEST(WebRequestTest, AbortAndDestructionEndARunningRequest) {
  // No reply ever comes, so these requests can end only by being aborted, destroyed or replaced.
  LoopbackWebServer server([](const ServedRequest&) { return ServedReply::With(ServedReply::Answer::Never); });
  WebRequest aborted = WebRequest::Get(server.Url("/a"));
  aborted.Send();
  {
    WebRequest dropped = WebRequest::Get(server.Url("/b"));
    dropped.Send();
    // Polled once so that the request is under way when the scope destroys it. The later PollAll
    // calls must no longer reach it.
    WebRequest::PollAll();
  }
  WebRequest moved = WebRequest::Get(server.Url("/c"));
  moved.Send();
  // The assigned request has not been sent, so keepWaiting() is false below although the one it
  // replaced was running.
  moved = WebRequest::Get(server.Url("/d"));  // the running one is dropped
  WebRequest::PollAll();
  // Abort completes the request by itself; isDone() holds without another poll.
  aborted.Abort();

  EXPECT_TRUE(aborted.isDone());
  EXPECT_EQ(aborted.result(), WebRequest::Result::ConnectionError);
  EXPECT_EQ(aborted.error(), "Request aborted");
  EXPECT_FALSE(moved.keepWaiting());
  // One more poll after the abort, the drop and the replacement must find nothing left to touch.
  WebRequest::PollAll();
}

TEST(WebRequestTest, SecondSendIsRefused) {
  ConsoleCapture console;
  LoopbackWebServer server(EchoTarget);
  WebRequest request = WebRequest::Get(server.Url("/once"));
  request.Send();
  request.Send();
  RunFrames({&request});
  request.SendAndWait();

  // One error for the second Send while running and one for SendAndWait after completion. Neither
  // disturbs the finished result, and the server sees a single request.
  EXPECT_EQ(console.Count(LogChannel::Error, "was already sent"), 2);
  EXPECT_EQ(request.result(), WebRequest::Result::Success);
  EXPECT_EQ(server.Requests().size(), 1u);
}

TEST(WebRequestTest, HeaderOrMethodThatWouldBreakTheRequestIsRefused) {
  ConsoleCapture console;
  WebRequest request = WebRequest::Get("http://127.0.0.1/");
  request.SetRequestHeader("X-Ok", "value");
  // The CRLF would end the line and smuggle in a header of its own; the space in the next name is
  // not allowed in a header name. These two make up the count of 2.
  request.SetRequestHeader("X-Bad", "a\r\nInjected: yes");
  request.SetRequestHeader("Bad Name", "v");
  // A name that differs only in case overwrites the earlier value, so X-OK reads "replaced".
  request.SetRequestHeader("x-ok", "replaced");
  EXPECT_EQ(console.Count(LogChannel::Error, "refused the header"), 2);
  EXPECT_EQ(request.GetRequestHeader("X-OK"), "replaced");
  EXPECT_EQ(request.GetRequestHeader("X-Bad"), std::nullopt);

  WebRequest badMethod("GET / HTTP/1.1\r\nX-Injected:", "http://127.0.0.1/");
  // The constructor takes the bad method without complaint; Send rejects it and finishes the
  // request at once, with no poll needed.
  badMethod.Send();
  EXPECT_TRUE(badMethod.isDone());
  EXPECT_EQ(badMethod.result(), WebRequest::Result::ConnectionError);
  EXPECT_NE(badMethod.error().find("is not an HTTP method"), std::string::npos);
}

class LocalFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/webrequest-test-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    folder_ = pattern;
    // The length 8 is needed because of the embedded zero: without it the string would stop after
    // "a". The temporary stream closes at the end of the statement, so the file is complete before
    // a test reads it.
    std::ofstream(folder_ / "list.txt", std::ios::binary) << std::string("a\0b\nline", 8);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::filesystem::path folder_;
};

TEST_F(LocalFileTest, PathWithoutASchemeIsReadFromDiskOnTheNextFrame) {
  WebRequest request = WebRequest::Get((folder_ / "list.txt").string());
  request.Send();
  EXPECT_TRUE(request.keepWaiting());
  // Send does not read the file itself; a single poll is enough to finish it.
  WebRequest::PollAll();
  ASSERT_TRUE(request.isDone());
  EXPECT_EQ(request.result(), WebRequest::Result::Success);
  EXPECT_EQ(request.text(), std::string("a\0b\nline", 8));
}

TEST_F(LocalFileTest, FileUrlAndBlockingReadGiveTheSameBytes) {
  WebRequest viaUrl = WebRequest::Get("file://" + (folder_ / "list.txt").string());
  viaUrl.Send();
  RunFrames({&viaUrl});
  WebRequest blocking = WebRequest::Get((folder_ / "list.txt").string());
  blocking.SendAndWait();

  EXPECT_EQ(viaUrl.result(), WebRequest::Result::Success) << viaUrl.error();
  EXPECT_EQ(viaUrl.text(), std::string("a\0b\nline", 8));
  EXPECT_EQ(blocking.text(), viaUrl.text());
}

TEST(WebRequestTest, SendAndWaitWorksOnAnyThread) {
  LoopbackWebServer server(EchoTarget);
  const std::string closed =
      "http://127.0.0.1:" + std::to_string(LoopbackWebServer::ClosedPort()) + "/";
  std::string date;
  // Starts as InProgress so that the check below fails if the worker never stores a result.
  WebRequest::Result failed = WebRequest::Result::InProgress;
  std::thread worker([&] {
    WebRequest request = WebRequest::Get(server.Url("/time"));
    request.SetTimeout(5000ms);
    // No thread calls PollAll here, so SendAndWait has to complete the exchange alone.
    request.SendAndWait();
    date = request.GetResponseHeader("Date").value_or("");
    WebRequest refused = WebRequest::Get(closed);
    refused.SendAndWait();
    failed = refused.result();
  });
  // The join also makes the worker's writes to date and failed visible here, so they need no lock.
  worker.join();
  EXPECT_EQ(date, "Tue, 15 Nov 1994 08:12:31 GMT");
  EXPECT_EQ(failed, WebRequest::Result::ConnectionError);
}

}  // namespace
