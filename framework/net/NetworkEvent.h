#pragma once
// A connection event waiting for the owner's pump.

#include <cstdint>
#include <functional>
#include <string>

namespace Networks {

class NetworkBase;

// Callback of connection events: (sender, result code of SOCKET_ERROR, message).
using NetworkEventHandler = std::function<void(NetworkBase* sender, std::int32_t result, const std::string& msg)>;

struct NetworkEvent {
  NetworkBase* sender = nullptr;
  std::int32_t result = 0;
  std::string msg;
  // The callback that was set when the event was queued.
  NetworkEventHandler evtHandle;
};

}  // namespace Networks
