// Many clients pipelining requests to qv-server through qv-load: every reply
// arrives exactly once and in order, with the framework's client (and again
// with qv-load's own pooled client, as the benchmark runs it).

#include <gtest/gtest.h>

#include <string>

#include "tests/framework/net/ChildProcess.h"
#include "tests/framework/net/QvServerProcess.h"

namespace {

constexpr int kClients = 50;
constexpr int kRequests = 2000;  // about 6 s under ThreadSanitizer on 2 cores

std::string LoadPath() { return BASTION_BINARY_DIR "/app/qv-load/qv-load"; }

void ExpectEveryReplyOnceInOrder(const std::string& client) {
  NetTest::QvServerProcess server;
  const auto run = NetTest::RunChild({LoadPath(), "--port", std::to_string(server.port()), "--clients",
                                      std::to_string(kClients), "--requests", std::to_string(kRequests), "--pipeline",
                                      std::to_string(kRequests), "--client", client, "--timeout", "90"},
                                     std::chrono::seconds(120));
  // qv-load counts a reply as good only when it is the next one due for its
  // client and type, with code 0 and the reply type of its request.
  EXPECT_EQ(run.exitCode, 0) << run.output;
  auto values = run.Values();
  EXPECT_EQ(values.count("replies") ? values.at("replies") : "", std::to_string(kClients * kRequests)) << run.output;
  EXPECT_EQ(values.count("errors") ? values.at("errors") : "", "0") << run.output;
  EXPECT_TRUE(server.Running());
  if (client == "framework") {
    EXPECT_EQ(values["network_threads_during"], std::to_string(kClients * 3)) << run.output;
    EXPECT_EQ(values["network_threads_after"], "0") << run.output;
  }
}

TEST(SoakTest, FiftyClientsOfTheFrameworkGetEveryReplyOnceInOrder) { ExpectEveryReplyOnceInOrder("framework"); }

TEST(SoakTest, FiftyPooledClientsGetEveryReplyOnceInOrder) { ExpectEveryReplyOnceInOrder("asio"); }

}  // namespace
