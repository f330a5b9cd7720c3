/*
 * Labels the calling thread by passing its own handle to pthreads.
 */
#include "framework/net/ThreadName.h"

#include <pthread.h>

namespace Networks {

void NameThisThread(const char* name) { pthread_setname_np(pthread_self(), name); }

}  // namespace Networks
