#pragma once
// Failures raised inside the network classes. They never cross a thread: the
// thread that catches one turns it into a result code or a console message.

#include <stdexcept>

namespace Networks {

class NetException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace Networks
