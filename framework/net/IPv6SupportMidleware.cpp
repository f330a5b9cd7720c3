/*
 * Chooses the address family for a connection. GetIPv6 answers with one text, the host and the
 * family name joined by the separator, and getIPType splits it into an address and an AF_
 * constant. IPv4 with the host as given is the preset result, which stands unless the answer says
 * ipv6.
 */
#include "framework/net/IPv6SupportMidleware.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include <exception>
#include <string_view>
#include <vector>

#include "platform/console/Console.h"
#include "platform/console/StackTrace.h"

namespace {

constexpr std::string_view kSeparator = "&&";

std::string WithoutBrackets(const std::string& host) {
  // inet_pton rejects the bracketed form, so "[::1]" has to become "::1" first. The size test
  // keeps a lone "[" from matching.
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') return host.substr(1, host.size() - 2);
  return host;
}

bool IsIPv6Address(const std::string& host) {
  in6_addr address{};
  return inet_pton(AF_INET6, host.c_str(), &address) == 1;
}

// True when the name has IPv6 addresses and no IPv4 one. An unknown name is
// not IPv6-only: the connect reports it.
bool ResolvesToIPv6Only(const std::string& host, const std::string& port) {
  addrinfo hints{};
  // Asks for both families in one lookup, since the result depends on IPv4 being absent as well as
  // IPv6 being present.
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(host.c_str(), port.c_str(), &hints, &found) != 0) return false;
  bool v4 = false;
  bool v6 = false;
  for (const addrinfo* a = found; a != nullptr; a = a->ai_next) {
    v4 = v4 || a->ai_family == AF_INET;
    v6 = v6 || a->ai_family == AF_INET6;
  }
  freeaddrinfo(found);
  return v6 && !v4;
}

std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  for (std::size_t at; (at = text.find(kSeparator, start)) != std::string::npos; start = at + kSeparator.size()) {
    pieces.push_back(text.substr(start, at - start));
  }
  // The rest after the last separator is a piece too: "::1&&ipv6" gives "::1" and "ipv6", and a
  // text without a separator gives itself.
  pieces.push_back(text.substr(start));
  return pieces;
}

}  // namespace

std::string IPv6SupportMidleware::GetIPv6(const std::string& mHost, const std::string& mPort) {
  const std::string host = WithoutBrackets(mHost);
  // A literal IPv6 address is settled by the first test and needs no lookup.
  const bool v6 = IsIPv6Address(host) || ResolvesToIPv6Only(host, mPort);
  return host + std::string(kSeparator) + (v6 ? "ipv6" : "ipv4");
}

void IPv6SupportMidleware::getIPType(const std::string& serverIp, const std::string& serverPorts,
                                     std::string& newServerIp, int& mIPType) {
  // Both outputs are set before the lookup, so when GetIPv6 throws the caller still gets IPv4 and
  // the host as given.
  mIPType = AF_INET;
  newServerIp = serverIp;
  try {
    const std::string answer = GetIPv6(serverIp, serverPorts);
    if (answer.empty()) return;
    const std::vector<std::string> pieces = Split(answer);
    if (pieces.size() >= 2 && pieces[1] == "ipv6") {
      mIPType = AF_INET6;
      // This is the host without brackets, whereas the IPv4 result keeps serverIp exactly as
      // passed.
      newServerIp = pieces[0];
    }
  } catch (const std::exception& e) {
    Console::Error("getIPType err : " + std::string(e.what()) + "\n" + StackTrace::ToString(StackTrace::Current()));
  }
}
