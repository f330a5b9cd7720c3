#pragma once
// IMessageQueue over a list guarded by its own mutex.

#include <cstddef>
#include <mutex>
#include <vector>

#include "framework/net/IMessageQueue.h"

namespace Networks {

class MessageQueue final : public IMessageQueue {
 public:
  explicit MessageQueue(std::size_t capacity);
  ~MessageQueue() override;
  MessageQueue(const MessageQueue&) = delete;
  MessageQueue& operator=(const MessageQueue&) = delete;

  void Add(Bytes o) override;
  void MoveTo(std::vector<Bytes>& bytesList) override;
  [[nodiscard]] bool Empty() const override;

  // Returns every queued array to the buffer pool and empties the queue.
  void Dispose();

 private:
  mutable std::mutex mMutex;
  std::vector<Bytes> mMessageList;
};

}  // namespace Networks
