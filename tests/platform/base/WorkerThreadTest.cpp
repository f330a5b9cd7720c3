/*
 * Checks that a WorkerThread runs jobs in the order posted, that waiting blocks until they are
 * done, and that its destructor finishes the queue.
 */
#include "platform/base/WorkerThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace {

TEST(WorkerThreadTest, RunsJobsInPostedOrderAndWaitsUntilIdle) {
  WorkerThread worker("test-worker");
  std::vector<int> order;  // written by the worker only, read after the wait
  for (int i = 0; i < 100; ++i) worker.Post([&order, i] { order.push_back(i); });
  worker.WaitUntilIdle();
  ASSERT_EQ(order.size(), 100u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(order[std::size_t(i)], i);
  // The worker has to accept jobs again after going idle.
  worker.Post([&order] { order.push_back(100); });
  worker.WaitUntilIdle();
  EXPECT_EQ(order.back(), 100);
}

TEST(WorkerThreadTest, DestructionRunsTheJobsStillQueued) {
  // Declared outside the block so that it outlives the worker, whose destructor still runs jobs
  // that use it.
  std::atomic<int> ran{0};
  {
    WorkerThread worker("test-worker");
    for (int i = 0; i < 50; ++i) worker.Post([&ran] { ran.fetch_add(1); });
  }
  EXPECT_EQ(ran.load(), 50);
}

TEST(WorkerThreadTest, AnUnusedWorkerNeverStartsAndWaitsForNothing) {
  WorkerThread worker("test-worker");
  worker.WaitUntilIdle();
}

}  // namespace
