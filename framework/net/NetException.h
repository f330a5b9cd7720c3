#pragma once
// Failures raised inside the network classes. They never cross a thread: the
// thread that catches one turns it into a connection event or a console message.

#include <stdexcept>

namespace Networks {

class NetException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The socket was closed under a connect, receive or send (by Close, from the
// owner's thread); reported with its own result codes.
class SocketClosedException : public NetException {
 public:
  using NetException::NetException;
};

// A failure that must end the connection even where other failures are only
// reported (a full queue): the receive thread rethrows it out of its loop.
class ConnectionFailure : public NetException {
 public:
  using NetException::NetException;
};

}  // namespace Networks
