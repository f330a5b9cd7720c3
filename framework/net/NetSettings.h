#pragma once
// Settings of the network manager beyond the transport sizes. The defaults
// keep the plain behaviour: generous queue bounds, and no connect time-out,
// reply time-out or reconnection.

#include <chrono>
#include <cstddef>
#include <cstdint>

namespace Networks {

// Result codes of the client's own, delivered through the result-code handler
// beside the server's codes.
struct RESULT_CODE {
  // A request's reply did not come within NetSettings::replyTimeout; its
  // callback has been removed.
  static constexpr std::int32_t REPLY_TIMEOUT = -100;
};

struct NetSettings {
  // Replies and result codes waiting for the pump, in bytes of their bodies
  // (a code counts 16). Reaching it closes the connection: OnClosed with
  // ERROR_4 and "receive queue full: ...".
  std::size_t maxReceiveQueueBytes = 64u << 20;
  // Packets waiting for the send thread (besides the batch it is writing).
  // Reaching it closes the connection: OnClosed with ERROR_4 and
  // "send queue full: ..."; the packet that did not fit is dropped.
  std::size_t maxSendQueueBytes = 64u << 20;

  // Off when zero. A connect attempt that has not completed by then fails:
  // OnConnect with ERROR_4 and "connect timed out".
  std::chrono::milliseconds connectTimeout{0};
  // Off when zero. A callback of SendMessage<T> whose reply has not come by
  // then is removed, and REPLY_TIMEOUT goes to the result-code handler.
  std::chrono::milliseconds replyTimeout{0};

  // Off by default. After a close the client did not ask for, connect again
  // after reconnectDelay, doubling the delay after every failed attempt up
  // to reconnectMaxDelay; each delay is cut by a random part of up to
  // reconnectJitter of it, so that many clients do not return at once. Every
  // attempt ends in an OnConnect event; reconnectAttempts > 0 stops after
  // that many failed ones in a row.
  bool reconnect = false;
  std::chrono::milliseconds reconnectDelay{500};
  std::chrono::milliseconds reconnectMaxDelay{30000};
  double reconnectJitter = 0.5;
  std::int32_t reconnectAttempts = 0;
};

}  // namespace Networks
