#pragma once
// Ref<T>: a generational handle to an Object. It reads as empty (`!ref`,
// `ref == nullptr`) once its object is destroyed, so code may keep it across
// frames and co_awaits. A raw T* obtained from it is valid within one call.
//
// The handle carries the object's address beside its slot and generation, so
// an access is one check of the slot's generation and one load of the object,
// and the two loads do not wait on each other. The address is only handed out
// while the generation matches, i.e. while the object is alive.

#include <cassert>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "platform/core/Object.h"
#include "platform/base/Assert.h"

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT: reads like a null pointer on purpose
  Ref(T* object) : object_(object) {  // NOLINT
    if (object) {
      const Object* base = object;
      index_ = base->SlotIndex();
      generation_ = base->SlotGeneration();
    }
  }
  Ref(T& object) : Ref(&object) {}  // NOLINT
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
  Ref(const Ref<U>& other) : object_(other.Get()), index_(other.index_), generation_(other.generation_) {}  // NOLINT

  // The object, or nullptr once it is destroyed.
  // Slot 0 never matches (its generation is never 0), so the empty handle
  // needs no test of its own.
  [[nodiscard]] T* Get() const { return IsAlive() ? object_ : nullptr; }
  T* operator->() const {
    PLATFORM_ASSERT(IsAlive(), "dereferenced an empty Ref");
    return object_;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return Get() != nullptr; }

  // Down-casts to a derived type; empty when the object is not a U.
  template <class U>
  [[nodiscard]] Ref<U> As() const {
    return Ref<U>(dynamic_cast<U*>(Get()));
  }

  void Reset() { *this = Ref(); }

  friend bool operator==(const Ref& a, std::nullptr_t) { return !a; }
  template <class U>
  friend bool operator==(const Ref& a, const Ref<U>& b) {
    return a.Get() == static_cast<const Object*>(b.Get()) ;
  }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

  // Identity of the handle itself, valid even after destruction (for maps).
  [[nodiscard]] std::uint64_t Key() const { return (std::uint64_t(generation_) << 32) | index_; }

 private:
  template <class U>
  friend class Ref;
  [[nodiscard]] bool IsAlive() const { return ObjectTable::IsCurrent(index_, generation_); }

  T* object_ = nullptr;
  std::uint32_t index_ = 0;
  std::uint32_t generation_ = 0;
};
