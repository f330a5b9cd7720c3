#pragma once
// Result codes carried by connection events.

#include <cstdint>

struct SOCKET_ERROR {
  static constexpr std::int32_t NORMAL = 0;    // connection established
  static constexpr std::int32_t ERROR_1 = -1;  // a send failed: the socket was closed under it
  static constexpr std::int32_t ERROR_2 = -2;  // a send failed for any other reason
  static constexpr std::int32_t ERROR_3 = -3;  // socket closed under a connect or receive, or server closed
  static constexpr std::int32_t ERROR_4 = -4;  // any other failure of connect, receive or close
  static constexpr std::int32_t ERROR_5 = -5;  // the connection was closed by the client
};
