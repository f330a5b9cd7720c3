#pragma once
// A counting semaphore: the send thread sleeps on it until packets are queued.
//
// The count is one atomic that waiters sleep on (a futex): a unit costs the
// producer no lock, and a wake-up only when somebody waits.

#include <atomic>
#include <cstdint>

namespace Networks {

class Semaphore {
 public:
  // Blocks until count units are available, then takes them.
  void WaitResource(std::int32_t count = 1);
  // Adds count units and wakes the waiters. A unit added while a waiter is
  // between its check and its sleep is not lost.
  void ProduceResrouce(std::int32_t count = 1);

 private:
  std::atomic<std::int32_t> mResource{0};
};

}  // namespace Networks
