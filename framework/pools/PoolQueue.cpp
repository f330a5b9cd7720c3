/*
 * Stores count_ objects from head_ onwards, wrapping at the end of the storage, so neither end
 * shifts elements.
 */
#include "framework/pools/PoolQueue.h"

#include <utility>

void PoolQueue::Push(std::unique_ptr<IPoolable> object) {
  if (count_ == ring_.size()) {
    // Unroll into a larger ring, oldest first.
    std::vector<std::unique_ptr<IPoolable>> larger(ring_.empty() ? 8 : ring_.size() * 2);
    for (std::size_t i = 0; i < count_; ++i) larger[i] = std::move(ring_[(head_ + i) % ring_.size()]);
    ring_ = std::move(larger);
    head_ = 0;
  }
  // With 8 places, head_ 6 and count_ 3, the new object goes to place 1.
  ring_[(head_ + count_) % ring_.size()] = std::move(object);
  ++count_;
}

std::unique_ptr<IPoolable> PoolQueue::Pop() {
  std::unique_ptr<IPoolable> oldest = std::move(ring_[head_]);
  head_ = (head_ + 1) % ring_.size();
  --count_;
  return oldest;
}

void PoolQueue::Clear() {
  while (!Empty()) Pop();
  head_ = 0;
}
