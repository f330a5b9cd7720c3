#include "platform/base/MainThread.h"

#include <atomic>
#include <string>

#include "platform/base/Assert.h"

namespace {
// Until a runtime adopts one, any thread counts as the main thread.
std::atomic<std::thread::id> mainThread{};
}  // namespace

namespace MainThread {

void Adopt() { mainThread.store(std::this_thread::get_id()); }

bool IsCurrent() {
  const std::thread::id main = mainThread.load();
  return main == std::thread::id{} || main == std::this_thread::get_id();
}

void Check(const char* call) {
  if (!IsCurrent()) AssertFailed(std::string(call) + " is main thread only", __FILE__, __LINE__);
}

}  // namespace MainThread
