#pragma once
// A first-in first-out ring of owned objects whose storage is kept when it
// empties, so a pool cycling at a steady size allocates nothing.

#include <cstddef>
#include <memory>
#include <vector>

#include "framework/pools/IPoolable.h"

class PoolQueue {
 public:
  [[nodiscard]] std::size_t Count() const { return count_; }
  [[nodiscard]] bool Empty() const { return count_ == 0; }

  void Push(std::unique_ptr<IPoolable> object);
  // The oldest object; the queue must not be empty.
  std::unique_ptr<IPoolable> Pop();
  void Clear();

 private:
  std::vector<std::unique_ptr<IPoolable>> ring_;
  std::size_t head_ = 0;
  std::size_t count_ = 0;
};
