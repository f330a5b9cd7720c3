#pragma once
// PoolRef<T>: a generational handle to an object handed out by ObjectPool::New.
// It reads as empty once the object is given back (or freed), so a caller who
// keeps it after that can never act on the object's next user.
//
// Behind it, PoolSlots: one slot per handed-out object, with a generation that
// changes when the object goes back. Main thread only, like the pool.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "framework/pools/IPoolable.h"
#include "platform/core/Assert.h"

class PoolSlots {
 public:
  // Gives a handed-out object a slot (nothing when it has one already).
  static void Acquire(IPoolable& object);
  // Frees the object's slot, if it has one; its handles read as empty from now on.
  static void Release(IPoolable& object);

  [[nodiscard]] static IPoolable* Get(std::uint32_t index, std::uint32_t generation) {
    const std::vector<Slot>& slots = Table().slots;
    if (index == 0 || index >= slots.size()) return nullptr;
    const Slot& slot = slots[index];
    return slot.generation == generation ? slot.object : nullptr;
  }
  [[nodiscard]] static std::uint32_t IndexOf(const IPoolable& object) { return object.poolSlot_; }
  [[nodiscard]] static std::uint32_t GenerationOf(std::uint32_t index) {
    const std::vector<Slot>& slots = Table().slots;
    return index < slots.size() ? slots[index].generation : 0;
  }

 private:
  struct Slot {
    IPoolable* object = nullptr;
    std::uint32_t generation = 1;
  };
  struct Tables {
    std::vector<Slot> slots{1};  // slot 0 is never handed out: index 0 is the empty handle
    std::vector<std::uint32_t> free;
  };
  // Never destroyed: objects held by other statics release their slots at exit.
  static Tables& Table() {
    static Tables* tables = new Tables();
    return *tables;
  }
};

template <class T>
class PoolRef {
 public:
  PoolRef() = default;
  PoolRef(std::nullptr_t) {}  // NOLINT: reads like a null pointer on purpose
  // A handle to an object that is handed out now; empty for null or an object
  // the pool did not hand out.
  explicit PoolRef(T* object) {
    if (object == nullptr) return;
    index_ = PoolSlots::IndexOf(*object);
    generation_ = index_ == 0 ? 0 : PoolSlots::GenerationOf(index_);
  }

  // The object while it is handed out, else nullptr.
  [[nodiscard]] T* Get() const { return static_cast<T*>(PoolSlots::Get(index_, generation_)); }
  T* operator->() const {
    T* object = Get();
    PLATFORM_ASSERT(object, "dereferenced a stale or empty pool handle");
    return object;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return Get() != nullptr; }
  void Reset() { index_ = generation_ = 0; }

  // Handles are equal when they name the same hand-out of the same object.
  friend bool operator==(const PoolRef&, const PoolRef&) = default;
  friend bool operator==(const PoolRef& a, std::nullptr_t) { return !a; }

 private:
  std::uint32_t index_ = 0;
  std::uint32_t generation_ = 0;
};
