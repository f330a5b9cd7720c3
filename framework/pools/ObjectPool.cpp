#include "framework/pools/ObjectPool.h"

#include <algorithm>
#include <optional>

#include "framework/app/TypeName.h"
#include "framework/log/Log.h"
#include "framework/pools/PoolQueue.h"
#include "platform/base/Assert.h"
#include "platform/base/MainThread.h"

namespace {

// One class: its queue (when the pool has one for it) and its own limit.
struct ClassEntry {
  explicit ClassEntry(std::type_index t) : type(t) {}
  std::type_index type;
  bool hasQueue = false;
  PoolQueue queue;
  std::optional<int> limit;
};

// A flat table: few classes are pooled, and type_index equality is cheap where
// hashing it is not. Created on first use.
std::vector<ClassEntry>& Classes() {
  static std::vector<ClassEntry> classes = [] {
    std::vector<ClassEntry> table;
    table.reserve(256);
    return table;
  }();
  return classes;
}

ClassEntry* Find(std::type_index type) {
  auto& classes = Classes();
  const auto it = std::find_if(classes.begin(), classes.end(), [type](const ClassEntry& e) { return e.type == type; });
  return it == classes.end() ? nullptr : &*it;
}

ClassEntry& FindOrAdd(std::type_index type) {
  if (ClassEntry* entry = Find(type)) return *entry;
  return Classes().emplace_back(type);
}

// Empties a queue, calling OnDelete on each object in order before freeing it.
void Discard(PoolQueue& queue) {
  while (!queue.Empty()) queue.Pop()->OnDelete();
}

}  // namespace

std::unique_ptr<IPoolable> ObjectPool::TakeIdle(std::type_index type) {
  ClassEntry* entry = Find(type);
  if (entry == nullptr || entry->queue.Empty()) return nullptr;
  std::unique_ptr<IPoolable> idle = entry->queue.Pop();
  idle->poolIdle_ = false;
  return idle;
}

void ObjectPool::Delete(IPoolable* obj) {
  BASTION_MAIN_THREAD_ONLY("ObjectPool::Delete");
  if (obj == nullptr) return;
  if (obj->poolIdle_) {
    // Queuing it again would hand one object to the next two callers of New.
    const std::string message = "ObjectPool: a " + TypeName(typeid(*obj)) + " was given back while idle in the pool";
#ifdef NDEBUG
    QV::Log::Error(message);
    return;
#else
    AssertFailed(message, __FILE__, __LINE__);
#endif
  }
  PoolSlots::Release(*obj);
  std::unique_ptr<IPoolable> owned(obj);
  owned->OnDelete();
  ClassEntry& entry = FindOrAdd(typeid(*obj));
  const int limit = entry.limit.value_or(MAX_SIZE);
  if (entry.hasQueue && static_cast<long long>(entry.queue.Count()) >= limit) return;
  entry.hasQueue = true;
  owned->poolIdle_ = true;
  entry.queue.Push(std::move(owned));
}

void ObjectPool::DiscardQueue(std::type_index type) {
  ClassEntry* entry = Find(type);
  if (entry == nullptr || !entry->hasQueue) return;
  Discard(entry->queue);
  entry->hasQueue = false;
}

void ObjectPool::DeleteAll() {
  for (ClassEntry& entry : Classes()) {
    Discard(entry.queue);
    entry.hasQueue = false;
  }
}

void ObjectPool::Clear() {
  for (ClassEntry& entry : Classes()) {
    entry.queue.Clear();
    entry.hasQueue = false;
  }
}

void ObjectPool::SetLimit(std::type_index type, int size) { FindOrAdd(type).limit = size; }

std::size_t ObjectPool::IdleCount(std::type_index type) {
  const ClassEntry* entry = Find(type);
  return entry == nullptr ? 0 : entry->queue.Count();
}
