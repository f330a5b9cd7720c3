#include "platform/base/WorkerPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace {

TEST(WorkerPoolTest, OneThreadRunsJobsInPostedOrder) {
  WorkerPool pool("test-worker", 1);
  std::vector<int> order;  // written by the worker only, read after the wait
  for (int i = 0; i < 100; ++i) pool.Post([&order, i] { order.push_back(i); });
  pool.WaitUntilIdle();
  ASSERT_EQ(order.size(), 100u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(order[std::size_t(i)], i);
}

// Every posted job has run when the wait returns, also across later bursts
// and with several threads taking jobs.
TEST(WorkerPoolTest, WaitUntilIdleReturnsOnceEveryJobRan) {
  WorkerPool pool("test-worker", 4);
  std::atomic<int> ran{0};
  for (int burst = 1; burst <= 3; ++burst) {
    for (int i = 0; i < 200; ++i) pool.Post([&ran] { ran.fetch_add(1); });
    pool.WaitUntilIdle();
    EXPECT_EQ(ran.load(), burst * 200);
  }
}

TEST(WorkerPoolTest, DestructionRunsTheJobsStillQueued) {
  std::atomic<int> ran{0};
  {
    WorkerPool pool("test-worker", 2);
    for (int i = 0; i < 50; ++i) pool.Post([&ran] { ran.fetch_add(1); });
  }
  EXPECT_EQ(ran.load(), 50);
}

TEST(WorkerPoolTest, AnUnusedPoolStartsNoThreadAndWaitsForNothing) {
  WorkerPool pool("test-worker", 3);
  pool.WaitUntilIdle();
}

}  // namespace
