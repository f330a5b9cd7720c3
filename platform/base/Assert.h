#pragma once
// Programmer mistakes (an empty Ref dereferenced, a broken invariant) go through
// one replaceable handler. The default writes the message with a stack trace to
// the console and aborts; tests may install a handler that throws instead.

#include <functional>
#include <string_view>

using AssertHandler = std::function<void(std::string_view message, const char* file, int line)>;

void SetAssertHandler(AssertHandler handler);
[[noreturn]] void AssertFailed(std::string_view message, const char* file, int line);

#define PLATFORM_ASSERT(condition, message) \
  do {                                      \
    if (!(condition)) ::AssertFailed((message), __FILE__, __LINE__); \
  } while (false)
