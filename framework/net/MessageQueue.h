#pragma once
// IMessageQueue over a list guarded by its own mutex. Empty reads a count
// kept beside the list, so a pump polling an empty queue takes no lock.

#include <atomic>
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
  // Adds o unless the queued bytes would then exceed maxBytes; false (o left
  // with the caller) when it does not fit.
  bool TryAdd(Bytes& o, std::size_t maxBytes);
  // Bytes of every queued array.
  [[nodiscard]] std::size_t QueuedBytes() const;
  void MoveTo(std::vector<Bytes>& bytesList) override;
  [[nodiscard]] bool Empty() const override;

  // Returns every queued array to the buffer pool and empties the queue.
  void Dispose();

 private:
  mutable std::mutex mMutex;
  std::vector<Bytes> mMessageList;
  std::size_t mBytes = 0;
  // mMessageList.size(), written under mMutex.
  std::atomic<std::size_t> mCount{0};
};

}  // namespace Networks
