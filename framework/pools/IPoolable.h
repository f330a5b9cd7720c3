#pragma once
// The recycling contract of objects kept by ObjectPool.

class IPoolable {
 public:
  virtual ~IPoolable() = default;
  // Once, right after the pool constructs the object.
  virtual void OnCreate() = 0;
  // Each time the object is handed out.
  virtual void OnNew() = 0;
  // Each time the object is given back, and again when the pool discards it.
  virtual void OnDelete() = 0;
};
