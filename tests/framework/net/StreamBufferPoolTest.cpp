/*
 * Checks the static pool of byte arrays and streams: reuse, clearing, the size cap and sharing
 * between threads. Reuse is proved by comparing storage addresses, and what the pool holds by its
 * counters. The pool outlives each test, so the fixture empties it before and after. Tests that
 * need a second thread in a fixed order hand steps to OtherThread, while the concurrent test
 * starts plain threads and checks only totals that hold for any interleaving.
 */
#include "framework/net/StreamBufferPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "framework/net/NetException.h"

using Networks::Bytes;
using Networks::NetException;
using Networks::StreamBufferPool;

namespace {

// A thread that runs the steps it is given, one at a time, while the caller
// waits: each step is synchronised with the test's own thread.
class OtherThread {
 public:
  OtherThread() : mThread([this] { Serve(); }) {}
  ~OtherThread() { Stop(); }
  // Hands the step over and sleeps until Serve has emptied mStep, which is the signal that it
  // finished. The step runs with mLock held, so it must not call Run on the same object: that
  // would deadlock. Waiting here also lets steps capture the caller's locals by reference.
  void Run(std::function<void()> step) {
    std::unique_lock lock(mLock);
    mStep = std::move(step);
    mChanged.notify_all();
    mChanged.wait(lock, [this] { return !mStep; });
  }
  // Stopping is itself a step, so mStopping is set on the serving thread under the lock, and Serve
  // sees it when it next tests its loop condition. The joinable check lets the destructor run
  // after an explicit Stop.
  void Stop() {
    if (!mThread.joinable()) return;
    Run([this] { mStopping = true; });
    mThread.join();
  }

 private:
  void Serve() {
    // The lock is released only inside wait, so a step and the clearing of mStep appear to the
    // caller as one change.
    std::unique_lock lock(mLock);
    while (!mStopping) {
      mChanged.wait(lock, [this] { return bool(mStep); });
      mStep();
      mStep = nullptr;
      mChanged.notify_all();
    }
  }
  std::mutex mLock;
  std::condition_variable mChanged;
  std::function<void()> mStep;
  bool mStopping = false;
  // Must stay the last member: the thread starts in the constructor and uses the lock, the
  // condition and the flags at once, so they have to be built before it.
  std::thread mThread;
};

class StreamBufferPoolTest : public ::testing::Test {
 protected:
  void SetUp() override { StreamBufferPool::Clear(); }
  void TearDown() override { StreamBufferPool::Clear(); }
};

TEST_F(StreamBufferPoolTest, SizesBelowOneAreRefused) {
  for (const int size : {0, -1}) {
    // Caught by hand because the message is checked as well as the type.
    try {
      (void)StreamBufferPool::GetBuffer(size);
      ADD_FAILURE() << "GetBuffer(" << size << ") accepted";
    } catch (const NetException& e) {
      EXPECT_STREQ(e.what(), "expectedSize must > 0!");
    }
    EXPECT_THROW((void)StreamBufferPool::GetStream(size, true, true), NetException);
    EXPECT_THROW(Networks::StreamBuffer(size, true, true), NetException);
  }
}

TEST_F(StreamBufferPoolTest, RecycledItemsComeBackZeroedForTheirExactSize) {
  Bytes buffer = StreamBufferPool::GetBuffer(16);
  std::fill(buffer.begin(), buffer.end(), std::uint8_t{7});
  // Moving the array in and out of the pool keeps its heap storage, so an equal address later
  // shows that the same array came back.
  const auto* storage = buffer.data();
  StreamBufferPool::RecycleBuffer(std::move(buffer));
  EXPECT_EQ(StreamBufferPool::bufferCount(), 1);
  // This temporary is destroyed, not recycled, so the final count of 0 comes from the 16-byte
  // lookup alone.
  EXPECT_EQ(StreamBufferPool::GetBuffer(15).size(), 15u);  // another size: a new array
  Bytes again = StreamBufferPool::GetBuffer(16);
  EXPECT_EQ(again.data(), storage);
  EXPECT_TRUE(std::all_of(again.begin(), again.end(), [](std::uint8_t b) { return b == 0; }));
  EXPECT_EQ(StreamBufferPool::bufferCount(), 0);

  auto stream = StreamBufferPool::GetStream(32, true, false);
  stream->GetBuffer()[3] = 9;
  stream->Advance(5);
  const auto* raw = stream.get();
  StreamBufferPool::RecycleStream(std::move(stream));
  // Asks with the opposite flags: streams are matched by size, and the flags, position and
  // contents are set afresh.
  auto reused = StreamBufferPool::GetStream(32, false, true);
  EXPECT_EQ(reused.get(), raw);
  EXPECT_EQ(reused->GetBuffer()[3], 0);
  EXPECT_EQ(reused->Position(), 0);
  EXPECT_FALSE(reused->canWrite);
  EXPECT_TRUE(reused->canRead);
}

TEST_F(StreamBufferPoolTest, ManySizesEachComeBackAtTheirOwnSize) {
  std::vector<const std::uint8_t*> storage;
  for (int size = 1; size <= 80; ++size) {
    Bytes buffer = StreamBufferPool::GetBuffer(size);
    storage.push_back(buffer.data());
    std::fill(buffer.begin(), buffer.end(), std::uint8_t{5});
    StreamBufferPool::RecycleBuffer(std::move(buffer));
  }
  EXPECT_EQ(StreamBufferPool::bufferCount(), 80);
  // Taken in the reverse order of giving back, so a match must come from the size and not from
  // recency. Size n was stored at index n - 1: size 80 reads storage[79].
  for (int size = 80; size >= 1; --size) {
    const Bytes zeroed = StreamBufferPool::GetBuffer(size);
    EXPECT_EQ(zeroed.size(), std::size_t(size));
    EXPECT_EQ(zeroed.data(), storage[std::size_t(size - 1)]);
    EXPECT_TRUE(std::all_of(zeroed.begin(), zeroed.end(), [](std::uint8_t b) { return b == 0; }));
  }
  EXPECT_EQ(StreamBufferPool::bufferCount(), 0);
  // Arrays for overwriting come from the same pool, as they are.
  Bytes mine = StreamBufferPool::GetBuffer(12);
  const auto* at = mine.data();
  StreamBufferPool::RecycleBuffer(std::move(mine));
  EXPECT_EQ(StreamBufferPool::GetBufferForOverwrite(12).data(), at);
}

TEST_F(StreamBufferPoolTest, RecyclingIgnoresEmptyArraysAndStopsAtTheCap) {
  StreamBufferPool::RecycleBuffer(Bytes{});
  StreamBufferPool::RecycleStream(nullptr);
  EXPECT_EQ(StreamBufferPool::bufferCount(), 0);
  EXPECT_EQ(StreamBufferPool::streamCount(), 0);
  // The cap lets one more than BUFFER_POOL_SIZE in; with the 501 named in a later test, 99 of
  // these 600 arrays are dropped.
  for (int i = 0; i < 600; ++i) StreamBufferPool::RecycleBuffer(Bytes(4));
  EXPECT_EQ(StreamBufferPool::bufferCount(), StreamBufferPool::BUFFER_POOL_SIZE + 1);
}

TEST_F(StreamBufferPoolTest, ArraysGivenBackOnOtherThreadsAreCountedClearedAndKeptAtTheirExit) {
  OtherThread other;
  const std::uint8_t* kept = nullptr;
  other.Run([] { StreamBufferPool::RecycleBuffer(Bytes(24)); });
  EXPECT_EQ(StreamBufferPool::bufferCount(), 1);
  // Clearing from this thread must also reach the array that the other thread gave back.
  StreamBufferPool::Clear();
  EXPECT_EQ(StreamBufferPool::bufferCount(), 0);
  other.Run([&] {
    Bytes array = StreamBufferPool::GetBuffer(24);
    kept = array.data();
    StreamBufferPool::RecycleBuffer(std::move(array));
  });
  EXPECT_EQ(StreamBufferPool::bufferCount(), 1);
  // Ends the thread while its array is still pooled: an array kept for that thread must pass to
  // the others, not vanish or stay counted out of reach.
  other.Stop();
  EXPECT_EQ(StreamBufferPool::bufferCount(), 1);
  EXPECT_EQ(StreamBufferPool::GetBuffer(24).data(), kept);
  EXPECT_EQ(StreamBufferPool::bufferCount(), 0);
}

TEST_F(StreamBufferPoolTest, TheCapCountsOnlyArraysInThePoolWhateverThreadGaveThemBack) {
  OtherThread other;
  Bytes taken;
  // The other thread's array is out again: the pool still takes 501.
  other.Run([&] {
    // One array in and the same one out leaves the pool empty. If the cap counted returns and not
    // contents, the loop below would fit one array fewer.
    StreamBufferPool::RecycleBuffer(Bytes(4));
    taken = StreamBufferPool::GetBuffer(4);
  });
  for (int i = 0; i < 600; ++i) StreamBufferPool::RecycleBuffer(Bytes(4));
  EXPECT_EQ(StreamBufferPool::bufferCount(), StreamBufferPool::BUFFER_POOL_SIZE + 1);
  other.Run([&] { StreamBufferPool::RecycleBuffer(std::move(taken)); });
  EXPECT_EQ(StreamBufferPool::bufferCount(), StreamBufferPool::BUFFER_POOL_SIZE + 1);
  // Lookups on another thread take every pooled array, the one kept here too.
  other.Run([] {
    // The loop includes its upper bound, so it makes BUFFER_POOL_SIZE + 1 lookups, one for each
    // pooled array.
    for (int i = 0; i <= StreamBufferPool::BUFFER_POOL_SIZE; ++i) (void)StreamBufferPool::GetBufferForOverwrite(4);
  });
  EXPECT_EQ(StreamBufferPool::bufferCount(), 0);
}

TEST_F(StreamBufferPoolTest, ThreadsTakingAndGivingBackAtOnceLeaveEveryCountedArrayToBeTaken) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([t] {
      std::vector<Bytes> out;
      for (int i = 0; i < 3000; ++i) {
        // Two takes and one return per three rounds, so out is never empty here. Each thread ends
        // the loop holding 1000 arrays, which it then gives back, far more in total than the cap
        // admits.
        if (i % 3 == 2) {
          StreamBufferPool::RecycleBuffer(std::move(out.back()));
          out.pop_back();
        } else {
          // Sizes run from 1 to 5 and differ between threads: i = 1, t = 2 gives 1 + 9 % 5 = 5.
          out.push_back(StreamBufferPool::GetBuffer(1 + (i * 7 + t) % 5));
        }
      }
      for (Bytes& array : out) StreamBufferPool::RecycleBuffer(std::move(array));
    });
  }
  for (std::thread& thread : threads) thread.join();
  const int counted = StreamBufferPool::bufferCount();
  EXPECT_GT(counted, 0);
  EXPECT_LE(counted, StreamBufferPool::BUFFER_POOL_SIZE + 1);
  int taken = 0;
  for (int size = 1; size <= 5; ++size) {
    // The spread of sizes depends on timing, so each size gets enough lookups to drain a full pool
    // made up of that size alone.
    for (int i = 0; i <= StreamBufferPool::BUFFER_POOL_SIZE; ++i) {
      const int before = StreamBufferPool::bufferCount();
      (void)StreamBufferPool::GetBuffer(size);
      // A hit lowers the count by one and a miss leaves it, so the sum is the number of arrays
      // really found. It falls short of counted if an array is counted but cannot be reached.
      taken += before - StreamBufferPool::bufferCount();
    }
  }
  EXPECT_EQ(taken, counted);
  EXPECT_EQ(StreamBufferPool::bufferCount(), 0);
}

TEST_F(StreamBufferPoolTest, CopiesOfBuffersSlicesAndBytes) {
  Networks::StreamBuffer stream(6, true, true);
  const std::string text = "abcdef";
  std::copy(text.begin(), text.end(), stream.GetBuffer());
  EXPECT_EQ(StreamBufferPool::GetBuffer(stream), Bytes(text.begin(), text.end()));
  EXPECT_EQ(StreamBufferPool::GetBuffer(stream, 2, 3), (Bytes{'c', 'd', 'e'}));
  // Offset 4 plus length 3 ends at 7, past the 6 bytes of the stream.
  EXPECT_THROW((void)StreamBufferPool::GetBuffer(stream, 4, 3), NetException);
  const Bytes bytes = {1, 2, 3};
  EXPECT_EQ(StreamBufferPool::DeepCopy(bytes), bytes);
  EXPECT_TRUE(StreamBufferPool::DeepCopy({}).empty());
}

}  // namespace
