#pragma once
// Names the calling thread (as debuggers and /proc show it) so that the
// network's threads can be told apart and counted.

namespace Networks {

// Names of the network's threads.
inline constexpr const char* kConnectThreadName = "qv-net-connect";
inline constexpr const char* kReceiveThreadName = "qv-net-receive";
inline constexpr const char* kSendThreadName = "qv-net-send";
inline constexpr const char* kUpdateThreadName = "qv-net-update";

// At most 15 characters are kept.
void NameThisThread(const char* name);

}  // namespace Networks
