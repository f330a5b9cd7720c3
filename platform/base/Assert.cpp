/*
 * Passes a failed assertion to the installed handler and, when there is none or it returns, logs
 * the message with a stack trace and aborts.
 */
#include "platform/base/Assert.h"

#include <cstdlib>
#include <string>

#include "platform/console/Console.h"
#include "platform/console/StackTrace.h"

namespace {
AssertHandler& Handler() {
  static AssertHandler handler;
  return handler;
}
}  // namespace

void SetAssertHandler(AssertHandler handler) { Handler() = std::move(handler); }

void AssertFailed(std::string_view message, const char* file, int line) {
  if (Handler()) Handler()(message, file, line);
  // Skipping one frame starts the trace at this function instead of at StackTrace::Current.
  std::string text = "assertion failed: " + std::string(message) + " (" + file + ":" +
                     std::to_string(line) + ")\n" + StackTrace::ToString(StackTrace::Current(1));
  Console::Error(text);
  std::abort();
}
