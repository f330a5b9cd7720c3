#pragma once
// The recycling contract of objects kept by ObjectPool.

#include <cstdint>

class IPoolable {
 public:
  IPoolable() = default;
  // A copy is a new object: it has no handle and is not idle in the pool.
  IPoolable(const IPoolable&) {}
  IPoolable& operator=(const IPoolable&) { return *this; }
  // Frees its handle slot, so handles to an object freed while handed out read as empty.
  virtual ~IPoolable();

  // Once, right after the pool constructs the object.
  virtual void OnCreate() = 0;
  // Each time the object is handed out.
  virtual void OnNew() = 0;
  // Each time the object is given back, and again when the pool discards it.
  virtual void OnDelete() = 0;

 private:
  friend class ObjectPool;
  friend class PoolSlots;
  std::uint32_t poolSlot_ = 0;  // its PoolSlots entry while handed out by New; 0 otherwise
  bool poolIdle_ = false;       // queued in the pool
};
