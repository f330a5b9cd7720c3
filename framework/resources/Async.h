#pragma once
// The base of every load handle: a user count, isDone and progress, and the
// wait protocol, so that a stepped routine can `co_await handle` and resumes
// in the first frame in which the handle is done.
//
// Handles are pooled (ObjectPool). Each hand-out gets a ticket that no other
// hand-out ever has; work that finishes after the handle went back to the
// pool looks its ticket up (Find) and leaves a handle that was given back, or
// handed to someone else meanwhile, alone. Subclasses that override OnNew or
// OnDelete call Async's first. Main thread only.

#include <cstdint>

#include "framework/pools/IPoolable.h"
#include "framework/resources/AssetRefCounter.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"

namespace QV {

class Async : public AssetRefCounter, public IPoolable {
 public:
  // The wait protocol's current value (the loaded resource, when there is one).
  Ref<Object> _Current;

  void Load() override { AssetRefCounter::Load(); }
  void Unload() override { AssetRefCounter::Unload(); }
  [[nodiscard]] virtual bool isDone() const { return false; }
  [[nodiscard]] virtual float progress() const { return 1.0f; }
  // The wait step: a routine waiting on the handle waits exactly while it is not done.
  [[nodiscard]] virtual bool keepWaiting() const { return !isDone(); }
  // The wait reset: nothing to reset.
  virtual void Reset() {}

  void OnCreate() override {}
  void OnNew() override;
  void OnDelete() override;

  [[nodiscard]] std::uint64_t ticket() const { return ticket_; }
  // The handle out under this ticket now, or nullptr once it went back to the pool.
  [[nodiscard]] static Async* Find(std::uint64_t ticket);
  template <class T>
  [[nodiscard]] static T* Find(std::uint64_t ticket) {
    return dynamic_cast<T*>(Find(ticket));
  }

 private:
  std::uint64_t ticket_ = 0;
};

}  // namespace QV
