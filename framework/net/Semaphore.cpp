#include "framework/net/Semaphore.h"

namespace Networks {

void Semaphore::WaitResource(std::int32_t count) {
  std::unique_lock lock(mResourceObj);
  mAvailable.wait(lock, [&] { return mResource >= count; });
  mResource -= count;
}

void Semaphore::ProduceResrouce(std::int32_t count) {
  {
    std::lock_guard lock(mResourceObj);
    mResource += count;
  }
  // Waiters may ask for different counts: let each check again.
  mAvailable.notify_all();
}

}  // namespace Networks
