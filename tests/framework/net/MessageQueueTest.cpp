/*
 * Checks the queue that hands byte arrays from one thread to another, and the counting semaphore
 * used for waiting. The queue tests cover order, the state after emptying and the return of arrays
 * to the shared pool.
 */
#include "framework/net/MessageQueue.h"

#include <gtest/gtest.h>

#include <thread>

#include "framework/net/Semaphore.h"
#include "framework/net/StreamBufferPool.h"

using Networks::Bytes;

namespace {

TEST(MessageQueueTest, MoveToAppendsOldestFirstAndEmptiesTheQueue) {
  Networks::MessageQueue queue(10);
  EXPECT_TRUE(queue.Empty());
  queue.Add({1});
  queue.Add({2, 2});
  // Starts with an entry of its own, so the test shows that MoveTo appends and does not replace.
  std::vector<Bytes> list = {{0}};
  queue.MoveTo(list);
  EXPECT_EQ(list, (std::vector<Bytes>{{0}, {1}, {2, 2}}));
  EXPECT_TRUE(queue.Empty());
}

TEST(MessageQueueTest, MoveToAnEmptyListTakesEverythingAndTheQueueStartsAfresh) {
  Networks::MessageQueue queue(10);
  queue.Add({1});
  queue.Add({2, 2});
  std::vector<Bytes> list;
  queue.MoveTo(list);
  EXPECT_EQ(list, (std::vector<Bytes>{{1}, {2, 2}}));
  EXPECT_TRUE(queue.Empty());
  EXPECT_EQ(queue.QueuedBytes(), 0u);
  // The emptied queue must take new entries again and hand over {3} without any of the earlier
  // ones.
  Bytes next{3};
  EXPECT_TRUE(queue.TryAdd(next, 1));
  EXPECT_FALSE(queue.Empty());
  list.clear();
  queue.MoveTo(list);
  EXPECT_EQ(list, (std::vector<Bytes>{{3}}));
}

TEST(MessageQueueTest, DisposeReturnsQueuedArraysToThePool) {
  // The pool is static, so it is emptied first; the count of 2 then comes from the two disposed
  // arrays alone.
  Networks::StreamBufferPool::Clear();
  Networks::MessageQueue queue(10);
  queue.Add(Bytes(8));
  queue.Add(Bytes(8));
  queue.Dispose();
  EXPECT_TRUE(queue.Empty());
  EXPECT_EQ(Networks::StreamBufferPool::bufferCount(), 2);
  Networks::StreamBufferPool::Clear();
}

// The thread produces 1000 single units and the waiter takes 2 units 500 times. The sums match
// exactly, so one lost unit would leave the last wait hanging.
TEST(SemaphoreTest, WaiterTakesUnitsProducedByAnotherThread) {
  Networks::Semaphore semaphore;
  semaphore.ProduceResrouce(2);
  semaphore.WaitResource(2);  // available: no wait
  std::thread producer([&] {
    for (int i = 0; i < 1000; ++i) semaphore.ProduceResrouce();
  });
  // Every unit reaches the waiter, whatever the interleaving.
  for (int i = 0; i < 500; ++i) semaphore.WaitResource(2);
  producer.join();
}

}  // namespace
