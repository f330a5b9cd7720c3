#pragma once
// Catches what the code under test refuses as a caller's mistake: an assertion
// in debug builds (turned into an exception by a temporary handler), an error
// on the console in optimised ones.

#include <functional>
#include <stdexcept>
#include <string>

#include "platform/console/Console.h"
#include "platform/core/Assert.h"

class AssertTrap {
 public:
  AssertTrap() {
    SetAssertHandler([](std::string_view message, const char*, int) { throw Tripped(std::string(message)); });
  }
  ~AssertTrap() { SetAssertHandler(nullptr); }
  AssertTrap(const AssertTrap&) = delete;
  AssertTrap& operator=(const AssertTrap&) = delete;

  // The message of the assertion or console error that call raised; "" when it raised none.
  std::string Refusal(const std::function<void()>& call) {
    console_.Clear();
    try {
      call();
    } catch (const Tripped& tripped) {
      return tripped.what();
    }
    const auto errors = console_.Texts(LogChannel::Error);
    return errors.empty() ? std::string() : errors.back();
  }

 private:
  struct Tripped : std::runtime_error {
    using std::runtime_error::runtime_error;
  };
  ConsoleCapture console_;
};
