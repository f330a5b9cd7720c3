#pragma once
// Chooses the address family by which a server is reached.

#include <string>

class IPv6SupportMidleware {
 public:
  // Starts from IPv4 (AF_INET) and newServerIp = serverIp; when the platform
  // query answers host "&&ipv6", the result is AF_INET6 with that host. Any
  // failure is written to the console ("getIPType err : ") and IPv4 stands.
  static void getIPType(const std::string& serverIp, const std::string& serverPorts,
                        std::string& newServerIp, int& mIPType);

  // The platform query: host "&&" kind. Here the kind is "ipv6" for an IPv6
  // address (brackets removed) and for a name that resolves to IPv6 addresses
  // only, else "ipv4".
  [[nodiscard]] static std::string GetIPv6(const std::string& mHost, const std::string& mPort);
};
