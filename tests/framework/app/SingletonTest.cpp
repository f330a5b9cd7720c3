/*
 * Checks that Singleton builds its object lazily: the static count is 0 before the first
 * Instance() call and stays at 1 afterwards.
 */
#include "framework/app/Singleton.h"

#include <gtest/gtest.h>

namespace {

class Counter : public Singleton<Counter> {
 public:
  Counter() { ++constructed; }
  int value = 0;
  static inline int constructed = 0;
};

TEST(Singleton, CreatesOneInstanceOnFirstUse) {
  EXPECT_EQ(Counter::constructed, 0);
  Counter::Instance().value = 7;
  EXPECT_EQ(Counter::constructed, 1);
  EXPECT_EQ(&Counter::Instance(), &Counter::Instance());
  EXPECT_EQ(Counter::Instance().value, 7);
  EXPECT_EQ(Counter::constructed, 1);
}

}  // namespace
