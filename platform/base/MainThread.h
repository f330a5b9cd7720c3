#pragma once
// The main thread: the one that created the runtime. Entry points that only
// it may call (object creation and destruction, the frame, scenes, delays,
// pools) check it in debug and sanitizer builds, failing through the assert
// handler with a message that names the call. Optimised builds skip the check.

#include <thread>

namespace MainThread {

// Makes the calling thread the main thread (the runtime's constructor does).
void Adopt();
[[nodiscard]] bool IsCurrent();
// Fails with "<call> is main thread only" when called from another thread.
void Check(const char* call);

}  // namespace MainThread

#if defined(NDEBUG) && !defined(BASTION_THREAD_CHECKS)
#define BASTION_MAIN_THREAD_ONLY(call) ((void)0)
#else
#define BASTION_MAIN_THREAD_ONLY(call) ::MainThread::Check(call)
#endif
