#pragma once
// Object: the base of everything with an identity — scene objects, components
// and assets. Every object has a slot in the object table, which is what makes
// Ref<T> handles read as empty once the object is gone.

#include <cstdint>
#include <string>
#include <vector>

class Object {
 public:
  Object();
  virtual ~Object();

  [[nodiscard]] int GetInstanceID() const { return instanceId_; }
  [[nodiscard]] std::uint32_t SlotIndex() const { return slot_; }
  [[nodiscard]] std::uint32_t SlotGeneration() const;

  virtual const std::string& name() const { return name_; }
  virtual void SetName(std::string name) { name_ = std::move(name); }

  // Registered class name of the dynamic type ("" when not registered).
  [[nodiscard]] const std::string& ClassName() const;

  // Destroys obj at the end of the frame in which delay seconds of game time
  // have passed. Destroying a scene object destroys its children and components.
  static void Destroy(Object* obj, float delay = 0);
  static void Destroy(Object& obj, float delay = 0) { Destroy(&obj, delay); }
  // Destroys at once; for tools and tests.
  static void DestroyImmediate(Object* obj);
  // Moves a root scene object to the lasting scene that survives scene loads.
  static void DontDestroyOnLoad(Object* obj);

  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

 private:
  std::uint32_t slot_;
  int instanceId_;
  std::string name_;
};

// The table behind Ref<T>: one slot per live object, with a generation that
// changes when the slot's object is destroyed. Main thread only. Only the
// generations are kept: a handle carries its object's address itself, so the
// table is a dense array of 32-bit numbers that a check reads in one load.
class ObjectTable {
 public:
  static std::uint32_t Acquire();
  static void Release(std::uint32_t index);
  // Whether the slot still holds the object the handle was made for. A
  // handle's index is always in range: it came from a live object, slots are
  // never removed, and index 0 (the empty handle) is the sentinel.
  [[nodiscard]] static bool IsCurrent(std::uint32_t index, std::uint32_t generation) {
    return data_[index] == generation;
  }
  [[nodiscard]] static std::size_t LiveCount();
  [[nodiscard]] static std::uint32_t GenerationOf(std::uint32_t index) { return data_[index]; }

 private:
  // Constant-initialised, so a lookup needs no guard. Slot 0 is never handed
  // out, and its generation never matches a handle's (handles start at 1,
  // the empty handle has generation 0).
  static inline std::uint32_t sentinel_ = 1;
  static inline std::vector<std::uint32_t> generations_;
  static inline std::uint32_t* data_ = &sentinel_;
};
