/*
 * Checks the address family and host text chosen for IPv4, IPv6, bracketed and named hosts.
 */
#include "framework/net/IPv6SupportMidleware.h"

#include <gtest/gtest.h>

#include <sys/socket.h>

#include <string>

namespace {

TEST(IPv6SupportMidlewareTest, ChoosesTheFamilyByTheHost) {
  struct Case {
    std::string host;
    int family;
    std::string newHost;
  };
  const Case cases[] = {
      {"127.0.0.1", AF_INET, "127.0.0.1"},
      {"::1", AF_INET6, "::1"},
      {"[::1]", AF_INET6, "::1"},
      {"localhost", AF_INET, "localhost"},
  };
  for (const auto& c : cases) {
    std::string newHost;
    // Starts at a value that no case expects, so a call that leaves the family unset fails.
    int family = -1;
    IPv6SupportMidleware::getIPType(c.host, "9000", newHost, family);
    EXPECT_EQ(family, c.family) << c.host;
    EXPECT_EQ(newHost, c.newHost) << c.host;
  }
  // The host and its family come back in one string, joined by "&&".
  EXPECT_EQ(IPv6SupportMidleware::GetIPv6("10.1.2.3", "1"), "10.1.2.3&&ipv4");
}

}  // namespace
