#pragma once
// A static pool of plain objects keyed by their exact class, so that delays,
// load handles and sound items do not allocate on every use.
//
// New<T>() hands an object to the caller, who owns it until Delete(obj) gives
// it back; the pool then queues it (oldest handed out first) or, past the
// class's limit, frees it. Callers who keep an object across frames keep a
// PoolRef<T> to it, which reads as empty once it is given back. Giving back an
// object that is idle in the pool already is a caller's mistake: it is refused
// with an error naming the class (an assertion in debug builds). Main thread only.

#include <cstddef>
#include <memory>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "framework/pools/IPoolable.h"
#include "framework/pools/PoolSlots.h"
#include "platform/base/MainThread.h"

class ObjectPool {
 public:
  // The common queue limit of classes without one of their own.
  static inline int MAX_SIZE = 100;

  // The oldest idle T (OnNew), or a new one (OnCreate, then OnNew).
  template <class T>
  [[nodiscard]] static T* New() {
    static_assert(std::is_base_of_v<IPoolable, T>, "pooled classes implement IPoolable");
    BASTION_MAIN_THREAD_ONLY("ObjectPool::New");
    if (std::unique_ptr<IPoolable> idle = TakeIdle(typeid(T))) {
      T* object = static_cast<T*>(idle.release());
      PoolSlots::Acquire(*object);
      object->OnNew();
      return object;
    }
    auto created = std::make_unique<T>();
    PoolSlots::Acquire(*created);
    created->OnCreate();
    created->OnNew();
    return created.release();
  }

  // Gives an object back (OnDelete); nothing for null. The first object of a
  // class always starts its queue; later ones are freed once it is full.
  static void Delete(IPoolable* obj);

  // Discards every idle T (OnDelete again) and forgets T's queue.
  template <class T>
  static void Delete() {
    DiscardQueue(typeid(T));
  }
  // Discards the idle objects of every class; the limits stay.
  static void DeleteAll();
  // Frees every idle object without calling a hook; the limits stay.
  static void Clear();

  template <class T>
  static void SetMaxSize(int size) {
    SetLimit(typeid(T), size);
  }
  static void SetCommonMaxSize(int size) { MAX_SIZE = size; }

  // Idle objects of T in the pool.
  template <class T>
  [[nodiscard]] static std::size_t IdleCount() {
    return IdleCount(typeid(T));
  }

 private:
  static std::unique_ptr<IPoolable> TakeIdle(std::type_index type);
  static void DiscardQueue(std::type_index type);
  static void SetLimit(std::type_index type, int size);
  static std::size_t IdleCount(std::type_index type);
};
