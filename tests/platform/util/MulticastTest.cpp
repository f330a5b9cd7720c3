/*
 * Exercises a list of callbacks that is called like a function. Callbacks are added, by Add when
 * the id is needed for removal, and each call appends to a shared log that shows who ran and in
 * what order. The later tests change, destroy or copy the list, including from inside a running
 * callback.
 */
#include "platform/util/Multicast.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

TEST(MulticastTest, CallsInRegistrationOrderAndRemovesById) {
  Multicast<int, const std::string&> event;
  std::vector<std::string> calls;
  auto record = [&](std::string tag) {
    // The tag is captured by value because record's parameter is gone by the time the callback
    // runs.
    return [&calls, tag](int n, const std::string& s) { calls.push_back(tag + s + std::to_string(n)); };
  };
  const auto first = event.Add(record("1:"));
  event += record("2:");
  const auto third = event.Add(record("3:"));

  event(7, "x");
  EXPECT_EQ(calls, (std::vector<std::string>{"1:x7", "2:x7", "3:x7"}));

  EXPECT_TRUE(event.Remove(first));
  // Removing a spent or unknown id returns false and leaves the others alone.
  EXPECT_FALSE(event.Remove(first));
  EXPECT_FALSE(event.Remove(999));
  EXPECT_EQ(event.Count(), 2u);
  calls.clear();
  event(1, "y");
  EXPECT_EQ(calls, (std::vector<std::string>{"2:y1", "3:y1"}));

  // The same callback twice is called twice; removing one id keeps the other.
  const auto again = event.Add([&](int, const std::string&) { calls.push_back("4"); });
  event.Add([&](int, const std::string&) { calls.push_back("4"); });
  EXPECT_TRUE(event.Remove(again));
  EXPECT_TRUE(event.Remove(third));
  calls.clear();
  event(0, "z");
  EXPECT_EQ(calls, (std::vector<std::string>{"2:z0", "4"}));

  event.Clear();
  EXPECT_FALSE(event);
  event(0, "none");  // calling an empty multicast does nothing
  EXPECT_EQ(calls.size(), 2u);
}

// Both callbacks work on the caller's variable in order: (1 + 1) * 10 = 20. The reverse order
// would give 11.
TEST(MulticastTest, ReferenceArgumentsReachEveryCallback) {
  Multicast<int&> event;
  event += [](int& n) { n += 1; };
  event += [](int& n) { n *= 10; };
  int value = 1;
  event(value);
  EXPECT_EQ(value, 20);
}

TEST(MulticastTest, ChangesDuringAnInvocationApplyFromTheNextOne) {
  Multicast<> event;
  std::vector<std::string> calls;
  // Captured by reference, since the second callback's id is known only after the first is
  // registered. In the first call "b" still runs although already removed, and "added" waits for
  // the second.
  std::uint32_t removed = 0;
  event.Add([&] {
    calls.push_back("a");
    event.Remove(removed);
    event.Add([&] { calls.push_back("added"); });
  });
  removed = event.Add([&] { calls.push_back("b"); });

  event();
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
  calls.clear();
  event();
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "added"}));
}

TEST(MulticastTest, CallbackMayRemoveItselfOrDestroyTheMulticast) {
  std::vector<std::string> calls;
  {
    Multicast<> event;
    std::uint32_t self = 0;
    self = event.Add([&] {
      calls.push_back("once");
      event.Remove(self);
    });
    event();
    event();
    EXPECT_EQ(calls, std::vector<std::string>{"once"});
  }

  auto owned = std::make_unique<Multicast<>>();
  // Counts the owners of the captures. After the reset the count is 2, this pointer and the
  // running callback's copy, so the captures outlive the multicast, and the second callback still
  // runs.
  const auto witness = std::make_shared<int>(0);
  *owned += [&owned, witness, &calls] {
    owned.reset();
    calls.push_back("captures still alive: " + std::to_string(witness.use_count()));
  };
  *owned += [&calls] { calls.push_back("second"); };
  (*owned)();
  EXPECT_EQ(owned, nullptr);
  EXPECT_EQ(calls.back(), "second");
  EXPECT_EQ(calls[1], "captures still alive: 2");
}

TEST(MulticastTest, CopiesAreIndependent) {
  Multicast<> original;
  int calls = 0;
  original += [&] { ++calls; };
  Multicast<> copy = original;
  copy += [&] { calls += 10; };
  original();
  EXPECT_EQ(calls, 1);
  copy();
  // The copy runs both callbacks: 1 + 1 + 10 = 12.
  EXPECT_EQ(calls, 12);
}

}  // namespace
