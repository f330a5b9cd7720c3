#include "framework/net/Semaphore.h"

namespace Networks {

void Semaphore::WaitResource(std::int32_t count) {
  std::int32_t available = mResource.load();
  while (true) {
    if (available >= count) {
      if (mResource.compare_exchange_weak(available, available - count)) return;
      continue;
    }
    // Sleeps only while the count is still the one seen: a unit produced
    // since changes it and the wait returns at once.
    mResource.wait(available);
    available = mResource.load();
  }
}

void Semaphore::ProduceResrouce(std::int32_t count) {
  mResource.fetch_add(count);
  // Waiters may ask for different counts: let each check again. Nothing is
  // woken when nobody sleeps.
  mResource.notify_all();
}

}  // namespace Networks
