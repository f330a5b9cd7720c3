#pragma once
// Connection state of a transport.

#include <cstdint>

enum class SOCKSTAT : std::int32_t {
  CLOSED = 0,      // no connection
  CONNECTING = 1,  // connection attempt under way
  CONNECTED = 2,   // connected, threads running
};
