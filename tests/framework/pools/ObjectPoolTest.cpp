/*
 * Checks the pool of reusable objects by having them write their hook calls and destruction to a
 * shared journal, which the tests compare with the expected order. Two tags give two distinct
 * classes, so queues and limits can be tested per class. The pool is static: the fixture empties
 * it around each test and resets the common limit, while tests that change A's own limit set it
 * back to 100 themselves.
 */
#include "framework/pools/ObjectPool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/AssertTrap.h"

namespace {

// Records every hook call, with the object's id, in one shared journal.
std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

// Each tag is a separate type with its own created counter. Ids start at 1 but run on from test to
// test, so tests read them from the objects instead of assuming values.
template <int Tag>
class Tracked : public IPoolable {
 public:
  Tracked() : id(++created) {}
  ~Tracked() override { Journal().push_back("free " + std::to_string(id)); }
  void OnCreate() override { Journal().push_back("create " + std::to_string(id)); }
  void OnNew() override { Journal().push_back("new " + std::to_string(id)); }
  void OnDelete() override { Journal().push_back("delete " + std::to_string(id)); }
  int id;
  static inline int created = 0;
};

class ObjectPoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ObjectPool::Clear();
    ObjectPool::SetCommonMaxSize(100);
    // Comes last because clearing the pool frees leftover objects, and their destructors write to
    // the journal.
    Journal().clear();
  }
  void TearDown() override { ObjectPool::Clear(); }
};

using A = Tracked<1>;
using B = Tracked<2>;

TEST_F(ObjectPoolTest, ReusesTheSameObjectCallingOnlyOnNew) {
  A* first = ObjectPool::New<A>();
  const int id = first->id;
  ObjectPool::Delete(first);
  A* again = ObjectPool::New<A>();
  EXPECT_EQ(again->id, id);
  const std::string n = std::to_string(id);
  // A fresh object gets OnCreate and then OnNew; the second hand-out adds only OnNew.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"create " + n, "new " + n, "delete " + n, "new " + n}));
  ObjectPool::Delete(again);
  ObjectPool::Delete(static_cast<IPoolable*>(nullptr));  // nothing happens
}

TEST_F(ObjectPoolTest, HandsOutTheOldestIdleObjectFirst) {
  A* a = ObjectPool::New<A>();
  A* b = ObjectPool::New<A>();
  const int aId = a->id;
  const int bId = b->id;
  ObjectPool::Delete(a);
  ObjectPool::Delete(b);
  A* first = ObjectPool::New<A>();
  A* second = ObjectPool::New<A>();
  EXPECT_EQ(first->id, aId);
  EXPECT_EQ(second->id, bId);
  ObjectPool::Delete(first);
  ObjectPool::Delete(second);
}

TEST_F(ObjectPoolTest, GivingBackAnIdleObjectIsRefused) {
  A* a = ObjectPool::New<A>();
  ObjectPool::Delete(a);
  AssertTrap trap;
  const std::string refusal = trap.Refusal([a] { ObjectPool::Delete(a); });
  EXPECT_NE(refusal.find("Tracked<1>"), std::string::npos) << refusal;
  // Still one: the refused return did not queue the object a second time.
  EXPECT_EQ(ObjectPool::IdleCount<A>(), 1u);
  // Queued once, so the next two callers get two objects, and discarding frees it once.
  A* first = ObjectPool::New<A>();
  A* second = ObjectPool::New<A>();
  EXPECT_NE(first, second);
  ObjectPool::Delete(first);
  ObjectPool::Delete(second);
  ObjectPool::DeleteAll();
  EXPECT_EQ(ObjectPool::IdleCount<A>(), 0u);
}

TEST_F(ObjectPoolTest, HandleReadsEmptyOnceTheObjectIsBack) {
  A* a = ObjectPool::New<A>();
  const PoolRef<A> handle(a);
  EXPECT_EQ(handle.Get(), a);
  ObjectPool::Delete(a);
  EXPECT_FALSE(handle);
  // The same address is handed out again, so a handle that compared only pointers would come back
  // to life here. The old handle has to stay empty for good.
  A* reused = ObjectPool::New<A>();
  EXPECT_EQ(reused, a);
  EXPECT_FALSE(handle);  // the next user's hand-out is another handle
  EXPECT_EQ(PoolRef<A>(reused).Get(), reused);
  delete reused;  // freed while handed out: its slot goes too
  EXPECT_FALSE(PoolRef<A>(nullptr));
}

TEST_F(ObjectPoolTest, LimitsPerClassAndCommon) {
  ObjectPool::SetMaxSize<A>(2);
  std::vector<A*> objects{ObjectPool::New<A>(), ObjectPool::New<A>(), ObjectPool::New<A>()};
  // Copied out now because the third object exceeds the limit of 2 and is freed when given back,
  // so its id cannot be read later.
  const std::string third = std::to_string(objects[2]->id);
  Journal().clear();
  for (A* object : objects) ObjectPool::Delete(object);
  EXPECT_EQ(ObjectPool::IdleCount<A>(), 2u);
  EXPECT_EQ(Journal().back(), "free " + third);  // freed after its OnDelete
  EXPECT_EQ(Journal()[Journal().size() - 2], "delete " + third);

  // A limit of 0 still keeps the object that starts the queue, and only that one.
  ObjectPool::SetMaxSize<A>(0);
  // Discards A's queue so that x below starts a new one. With the limit at 0, x is kept and y is
  // freed.
  ObjectPool::Delete<A>();
  A* x = ObjectPool::New<A>();
  A* y = ObjectPool::New<A>();
  ObjectPool::Delete(x);
  ObjectPool::Delete(y);
  EXPECT_EQ(ObjectPool::IdleCount<A>(), 1u);

  ObjectPool::SetCommonMaxSize(1);
  // Starts B's queue first, so the returns below are measured against the limit and not let in as
  // the first object. b1 reuses this object and b2 is new; b1 goes back to the empty queue and b2
  // finds it full.
  ObjectPool::Delete(ObjectPool::New<B>());
  B* b1 = ObjectPool::New<B>();
  B* b2 = ObjectPool::New<B>();
  ObjectPool::Delete(b1);
  ObjectPool::Delete(b2);
  EXPECT_EQ(ObjectPool::IdleCount<B>(), 1u);
  ObjectPool::SetMaxSize<A>(100);
}

TEST_F(ObjectPoolTest, DiscardingCallsOnDeleteAgainAndForgetsTheQueue) {
  A* a = ObjectPool::New<A>();
  B* b = ObjectPool::New<B>();
  const std::string aId = std::to_string(a->id);
  const std::string bId = std::to_string(b->id);
  ObjectPool::Delete(a);
  ObjectPool::Delete(b);
  Journal().clear();
  ObjectPool::Delete<A>();
  // OnDelete already ran when the object was given back and runs again on discarding, so a pooled
  // class must bear two calls with no OnNew between them.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"delete " + aId, "free " + aId}));
  EXPECT_EQ(ObjectPool::IdleCount<A>(), 0u);
  EXPECT_EQ(ObjectPool::IdleCount<B>(), 1u);

  // The next returned A starts a new queue, whatever the limit.
  ObjectPool::SetMaxSize<A>(0);
  ObjectPool::Delete(ObjectPool::New<A>());
  EXPECT_EQ(ObjectPool::IdleCount<A>(), 1u);
  ObjectPool::SetMaxSize<A>(100);

  // DeleteAll also copes with a class whose queue is empty.
  A* held = ObjectPool::New<A>();
  Journal().clear();
  ObjectPool::DeleteAll();
  EXPECT_EQ(Journal(), (std::vector<std::string>{"delete " + bId, "free " + bId}));
  ObjectPool::Delete(held);
  EXPECT_EQ(ObjectPool::IdleCount<A>(), 1u);
}

TEST_F(ObjectPoolTest, ClearCallsNoHook) {
  ObjectPool::Delete(ObjectPool::New<A>());
  Journal().clear();
  ObjectPool::Clear();
  ASSERT_EQ(Journal().size(), 1u);
  // Finding "free " at position 0 is a starts-with test: the single entry is the destructor's,
  // with no OnDelete before it.
  EXPECT_EQ(Journal()[0].rfind("free ", 0), 0u);
  EXPECT_EQ(ObjectPool::IdleCount<A>(), 0u);
}

TEST_F(ObjectPoolTest, QueueGrowsPastItsRingKeepingOrder) {
  std::vector<A*> objects;
  for (int i = 0; i < 20; ++i) objects.push_back(ObjectPool::New<A>());
  std::vector<int> ids;
  // Interleave so the ring wraps before it grows.
  for (int i = 0; i < 5; ++i) ObjectPool::Delete(objects[static_cast<std::size_t>(i)]);
  for (int i = 0; i < 3; ++i) objects[static_cast<std::size_t>(i)] = ObjectPool::New<A>();
  for (A* object : objects) ids.push_back(object->id);
  for (int i = 0; i < 3; ++i) ObjectPool::Delete(objects[static_cast<std::size_t>(i)]);
  for (int i = 5; i < 20; ++i) ObjectPool::Delete(objects[static_cast<std::size_t>(i)]);
  EXPECT_EQ(ObjectPool::IdleCount<A>(), 20u);
  // Oldest first: the two idle since the start, the three given back again, then the rest.
  std::vector<int> expected{ids[3], ids[4], ids[0], ids[1], ids[2]};
  for (int i = 5; i < 20; ++i) expected.push_back(ids[static_cast<std::size_t>(i)]);
  for (int want : expected) {
    A* next = ObjectPool::New<A>();
    EXPECT_EQ(next->id, want);
    // Destroyed instead of given back, so the queue only shrinks while its order is checked.
    delete next;
  }
}

}  // namespace
