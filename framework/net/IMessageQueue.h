#pragma once
// A thread-safe queue of byte arrays (finished or received packets).

#include <vector>

#include "framework/net/Bytes.h"

namespace Networks {

class IMessageQueue {
 public:
  virtual ~IMessageQueue() = default;

  // Appends one array.
  virtual void Add(Bytes o) = 0;
  // Appends every queued array, oldest first, to bytesList and empties the
  // queue, as one step.
  virtual void MoveTo(std::vector<Bytes>& bytesList) = 0;
  [[nodiscard]] virtual bool Empty() const = 0;
};

}  // namespace Networks
