#include "framework/net/StreamBufferPool.h"

#include "framework/net/NetException.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <vector>

namespace Networks {
namespace {

// Free items by exact size. A program uses a handful of sizes, so the size
// classes are a short list searched from the most recently used one; a class
// keeps its list (and the list its storage) while there are few classes. The
// latest item given back is handed out first, while its memory is still warm.
// The caller holds the lock that guards the lists.
template <class Item>
struct FreeLists {
  // Beyond this many classes the empty ones are dropped when a new one is made.
  static constexpr std::size_t kKeptClasses = 32;
  struct SizeClass {
    std::int32_t size;
    std::vector<Item> free;
  };
  std::vector<SizeClass> classes;
  std::size_t last = 0;
  std::int32_t count = 0;

  // The class of size, or null.
  std::vector<Item>* Find(std::int32_t size) {
    if (last < classes.size() && classes[last].size == size) return &classes[last].free;
    for (std::size_t i = 0; i < classes.size(); ++i)
      if (classes[i].size == size) return &classes[last = i].free;
    return nullptr;
  }
  // The class of size, made when missing.
  std::vector<Item>& Class(std::int32_t size) {
    if (std::vector<Item>* found = Find(size)) return *found;
    if (classes.size() >= kKeptClasses)
      std::erase_if(classes, [](const SizeClass& c) { return c.free.empty(); });
    classes.push_back({size, {}});
    last = classes.size() - 1;
    return classes.back().free;
  }
  void Clear() {
    classes.clear();
    last = 0;
    count = 0;
  }
  // A free item of exactly size, if any.
  bool Take(std::int32_t size, Item& out) {
    std::vector<Item>* found = count == 0 ? nullptr : Find(size);
    if (!found || found->empty()) return false;
    out = std::move(found->back());
    found->pop_back();
    --count;
    return true;
  }
  void Put(std::int32_t size, Item item) {
    Class(size).push_back(std::move(item));
    ++count;
  }
};

// Storage that is never destroyed, so that threads still running while the
// program exits (their exit hands their cached array back) find the pools.
template <class T>
union Immortal {
  constexpr Immortal() : value() {}
  ~Immortal() {}
  T value;
};

struct Streams {
  std::mutex lock;
  FreeLists<std::unique_ptr<StreamBuffer>> free;
};
constinit Immortal<Streams> streams;

struct ThreadCache;

// The byte arrays. Besides the shared lists, each thread keeps the last array
// it gave back (see ThreadCache), so that a thread taking and returning arrays
// of one size passes no lock.
//
// A thread's array counts as pooled while its cache holds a lease, granted
// under the lock while the pool has room: `leased` leases plus the shared
// arrays never exceed the cap, so the cached arrays cannot pass it either.
// Clear moves `epoch` on, which voids every lease at once; each thread frees
// an array held under a void lease at its next call.
struct Buffers {
  std::mutex lock;
  FreeLists<Bytes> free;
  std::int32_t leased = 0;
  ThreadCache* caches = nullptr;  // every cache that was ever granted a lease and is alive
  std::atomic<std::uint64_t> epoch{1};
};
constinit Immortal<Buffers> buffers;

// One free array kept by the thread that gave it back. Only the owner touches
// the array; other threads read `lease` and `heldSize`, and under the lock may
// void the lease: of a cache whose array is out, to make room, or of one whose
// array they ask for, which then counts as theirs (they get a new array of the
// size and the owner frees the one it kept).
struct ThreadCache {
  Bytes slot;
  std::atomic<std::uint64_t> lease{0};  // the epoch of the lease, 0 for none
  std::atomic<std::size_t> heldSize{0}; // the size of the array in slot, 0 for none
  ThreadCache* next = nullptr;          // the links, under the lock
  ThreadCache* previous = nullptr;
  bool listed = false;    // owner, under the lock
  bool finished = false;  // owner: the thread is exiting

  constexpr ThreadCache() = default;
  ThreadCache(const ThreadCache&) = delete;
  ThreadCache& operator=(const ThreadCache&) = delete;
  ~ThreadCache();

  [[nodiscard]] bool Leased() const {
    return lease.load(std::memory_order_relaxed) == buffers.value.epoch.load(std::memory_order_relaxed);
  }
  [[nodiscard]] bool Holds() const { return heldSize.load(std::memory_order_relaxed) != 0; }
  [[nodiscard]] bool Counted() const { return Leased() && Holds(); }
  Bytes TakeSlot() {
    heldSize.store(0, std::memory_order_relaxed);
    return std::move(slot);
  }
  // The size is read before the move: reading it back from slot right after
  // the move's wide store would wait for that store to complete.
  void FillSlot(Bytes&& array) {
    const std::size_t size = array.size();
    slot = std::move(array);
    heldSize.store(size, std::memory_order_relaxed);
  }
  // Under the lock: an array held under a void lease, to be freed.
  Bytes DropVoided() { return Leased() ? Bytes{} : TakeSlot(); }
};
thread_local ThreadCache cache;

ThreadCache::~ThreadCache() {
  Buffers& pool = buffers.value;
  std::lock_guard guard(pool.lock);
  finished = true;
  if (listed) {
    (previous ? previous->next : pool.caches) = next;
    if (next) next->previous = previous;
    listed = false;
  }
  if (Leased()) {
    // The lease is given up and its array, still pooled, moves to the lists.
    --pool.leased;
    if (Holds()) {
      const auto size = static_cast<std::int32_t>(slot.size());
      pool.free.Put(size, TakeSlot());
    }
  }
  lease.store(0, std::memory_order_relaxed);
}

// Under the lock: the arrays held, counting only the caches with a lease.
std::int32_t CountBuffers(const Buffers& pool) {
  std::int32_t count = pool.free.count;
  for (const ThreadCache* c = pool.caches; c; c = c->next) count += c->Counted() ? 1 : 0;
  return count;
}

// Under the lock: whether one more array fits under the cap. A lease whose
// array is out still reserves its room; when only such reserved room is left,
// one of those leases is voided to make it, so the count decides as if no
// thread kept an array for itself.
bool MakeRoom(Buffers& pool) {
  if (pool.free.count + pool.leased <= StreamBufferPool::BUFFER_POOL_SIZE) return true;
  if (CountBuffers(pool) > StreamBufferPool::BUFFER_POOL_SIZE) return false;
  for (ThreadCache* c = pool.caches; c; c = c->next) {
    if (c->Leased() && !c->Holds()) {
      c->lease.store(0, std::memory_order_relaxed);
      --pool.leased;
      return true;
    }
  }
  return false;
}

// Under the lock: takes the array of size that another thread keeps out of the
// count, so that a lookup finds every pooled array; false when none has one.
bool Claim(Buffers& pool, std::int32_t size) {
  for (ThreadCache* c = pool.caches; c; c = c->next) {
    if (c->Leased() && c->heldSize.load(std::memory_order_relaxed) == static_cast<std::size_t>(size)) {
      c->lease.store(0, std::memory_order_relaxed);
      --pool.leased;
      return true;
    }
  }
  return false;
}

// Under the lock: links the calling thread's cache and grants it a lease.
void Grant(Buffers& pool, ThreadCache& mine) {
  if (!mine.listed) {
    mine.next = pool.caches;
    mine.previous = nullptr;
    if (pool.caches) pool.caches->previous = &mine;
    pool.caches = &mine;
    mine.listed = true;
  }
  mine.lease.store(pool.epoch.load(std::memory_order_relaxed), std::memory_order_relaxed);
  ++pool.leased;
}

// The slow paths stay out of line, so that the cached paths need no frame.

// An array of exactly size from the shared lists, zeroed when asked, else a new one.
[[gnu::noinline]] Bytes TakeShared(std::int32_t size, bool zeroed) {
  Buffers& pool = buffers.value;
  Bytes voided;  // freed once the lock is released
  Bytes buffer;
  bool found = false;
  {
    std::lock_guard guard(pool.lock);
    if (!cache.finished) voided = cache.DropVoided();
    found = pool.free.Take(size, buffer);
    if (!found) Claim(pool, size);
  }
  if (!found) {
    buffer.resize(static_cast<std::size_t>(size));  // also in place of a claimed array
  } else if (zeroed) {
    std::fill(buffer.begin(), buffer.end(), std::uint8_t{0});
  }
  return buffer;
}

// Whether the calling thread's own array has exactly size bytes.
bool CachedFits(const ThreadCache& mine, std::int32_t size) {
  return mine.heldSize.load(std::memory_order_relaxed) == static_cast<std::size_t>(size) && mine.Leased();
}

[[gnu::noinline]] void PutShared(Bytes&& buffer) {
  Buffers& pool = buffers.value;
  Bytes dropped = std::move(buffer);  // freed once the lock is released unless kept
  Bytes voided;
  std::lock_guard guard(pool.lock);
  if (!cache.finished) voided = cache.DropVoided();
  if (!MakeRoom(pool)) return;
  if (cache.finished) {
    const auto size = static_cast<std::int32_t>(dropped.size());
    pool.free.Put(size, std::move(dropped));
    return;
  }
  // The thread keeps the latest array it gave back: the one of the size it
  // is now using.
  if (cache.Holds()) {
    const auto size = static_cast<std::int32_t>(cache.slot.size());
    pool.free.Put(size, cache.TakeSlot());
  } else if (!cache.Leased()) {
    Grant(pool, cache);
  }
  cache.FillSlot(std::move(dropped));
}

void CheckSize(std::int32_t expectedSize) {
  if (expectedSize < 1) throw NetException("expectedSize must > 0!");
}

}  // namespace

std::unique_ptr<StreamBuffer> StreamBufferPool::GetStream(std::int32_t expectedSize, bool canWrite,
                                                          bool canRead) {
  CheckSize(expectedSize);
  std::unique_ptr<StreamBuffer> stream;
  {
    std::lock_guard guard(streams.value.lock);
    streams.value.free.Take(expectedSize, stream);
  }
  if (!stream) return std::make_unique<StreamBuffer>(expectedSize, canWrite, canRead);
  stream->canWrite = canWrite;
  stream->canRead = canRead;
  return stream;
}

void StreamBufferPool::RecycleStream(std::unique_ptr<StreamBuffer> stream) {
  if (!stream) return;
  stream->ClearBuffer();
  stream->ResetStream();
  const auto size = stream->size();
  std::lock_guard guard(streams.value.lock);
  streams.value.free.Put(size, std::move(stream));
}

Bytes StreamBufferPool::GetBufferForOverwrite(std::int32_t expectedSize) {
  CheckSize(expectedSize);
  ThreadCache& mine = cache;
  if (CachedFits(mine, expectedSize)) return mine.TakeSlot();
  return TakeShared(expectedSize, false);
}

Bytes StreamBufferPool::GetBuffer(std::int32_t expectedSize) {
  CheckSize(expectedSize);
  ThreadCache& mine = cache;
  if (!CachedFits(mine, expectedSize)) return TakeShared(expectedSize, true);
  Bytes buffer = mine.TakeSlot();
  std::fill(buffer.begin(), buffer.end(), std::uint8_t{0});
  return buffer;
}

Bytes StreamBufferPool::GetBuffer(const StreamBuffer& streamBuffer) {
  return GetBuffer(streamBuffer, 0, streamBuffer.size());
}

Bytes StreamBufferPool::GetBuffer(const StreamBuffer& streamBuffer, std::int32_t start,
                                  std::int32_t length) {
  if (start < 0 || length < 0 || start > streamBuffer.size() - length) {
    throw NetException("slice outside the buffer");
  }
  return DeepCopy({streamBuffer.GetBuffer() + start, static_cast<std::size_t>(length)});
}

Bytes StreamBufferPool::DeepCopy(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return {};
  Bytes copy = GetBufferForOverwrite(static_cast<std::int32_t>(bytes.size()));
  std::memcpy(copy.data(), bytes.data(), bytes.size());
  return copy;
}

void StreamBufferPool::RecycleBuffer(Bytes&& buffer) {
  if (buffer.empty()) return;
  ThreadCache& mine = cache;
  if (!mine.Holds() && mine.Leased()) {
    mine.FillSlot(std::move(buffer));
    return;
  }
  PutShared(std::move(buffer));
}

std::int32_t StreamBufferPool::streamCount() {
  std::lock_guard guard(streams.value.lock);
  return streams.value.free.count;
}

std::int32_t StreamBufferPool::bufferCount() {
  std::lock_guard guard(buffers.value.lock);
  return CountBuffers(buffers.value);
}

void StreamBufferPool::Clear() {
  {
    std::lock_guard guard(streams.value.lock);
    streams.value.free.Clear();
  }
  Bytes mine;
  std::lock_guard guard(buffers.value.lock);
  Buffers& pool = buffers.value;
  pool.epoch.store(pool.epoch.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
  pool.leased = 0;
  pool.free.Clear();
  if (!cache.finished) mine = cache.TakeSlot();
}

}  // namespace Networks
