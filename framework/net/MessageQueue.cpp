/*
 * Collects byte arrays from producers and gives them up together, in order, through MoveTo, which
 * Dispose uses as well. The list, its byte total and the atomic count change under one mutex, so
 * they agree whenever it is free.
 */
#include "framework/net/MessageQueue.h"

#include <iterator>

#include "framework/net/StreamBufferPool.h"

namespace Networks {

MessageQueue::MessageQueue(std::size_t capacity) { mMessageList.reserve(capacity); }

MessageQueue::~MessageQueue() { Dispose(); }

void MessageQueue::Add(Bytes o) {
  std::lock_guard lock(mMutex);
  mBytes += o.size();
  mMessageList.push_back(std::move(o));
  mCount.store(mMessageList.size(), std::memory_order_release);
}

bool MessageQueue::TryAdd(Bytes& o, std::size_t maxBytes) {
  std::lock_guard lock(mMutex);
  // With 90 bytes queued and maxBytes 100, an array of 10 fits and one of 11 is refused; o is
  // untouched then.
  if (mBytes + o.size() > maxBytes) return false;
  mBytes += o.size();
  mMessageList.push_back(std::move(o));
  mCount.store(mMessageList.size(), std::memory_order_release);
  return true;
}

std::size_t MessageQueue::QueuedBytes() const {
  std::lock_guard lock(mMutex);
  return mBytes;
}

void MessageQueue::MoveTo(std::vector<Bytes>& bytesList) {
  std::lock_guard lock(mMutex);
  // Into an empty list the two simply trade places: the lock is held for no
  // copy, and the queue keeps the list's room for the next packets.
  if (bytesList.empty()) {
    bytesList.swap(mMessageList);
  } else {
    bytesList.insert(bytesList.end(), std::make_move_iterator(mMessageList.begin()),
                     std::make_move_iterator(mMessageList.end()));
  }
  // The insert leaves moved-from arrays behind; after a swap the list is already empty.
  mMessageList.clear();
  mBytes = 0;
  mCount.store(0, std::memory_order_release);
}

bool MessageQueue::Empty() const { return mCount.load(std::memory_order_acquire) == 0; }

void MessageQueue::Dispose() {
  // Taken out first, so the buffers are recycled without holding mMutex.
  std::vector<Bytes> queued;
  MoveTo(queued);
  for (Bytes& bytes : queued) StreamBufferPool::RecycleBuffer(std::move(bytes));
}

}  // namespace Networks
