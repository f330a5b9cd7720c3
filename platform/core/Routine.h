#pragma once
// Stepped routines: C++20 coroutines resumed by the runtime once per frame,
// between Update and LateUpdate. A routine may wait for:
//   co_await WaitForSeconds{t};          game time (stretched by Time::timeScale)
//   co_await WaitForSecondsRealtime{t};  unscaled time
//   co_await NextFrame{};
//   co_await WaitUntil{[] { return done; }};
//   co_await handle;                     any object with bool keepWaiting()
//   co_await OtherRoutine(args);         a nested routine, run to its end
// A routine never resumes in the frame it suspended in. Exceptions escaping a
// routine are written to the console and stop it.

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"

struct WaitForSeconds {
  float seconds;
};
struct WaitForSecondsRealtime {
  float seconds;
};
struct NextFrame {};
struct WaitUntil {
  std::function<bool()> predicate;
};

template <class T>
concept KeepWaiting = requires(T& t) {
  { t.keepWaiting() } -> std::convertible_to<bool>;
};

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  // What a suspended routine waits for.
  struct Wait {
    enum class Kind { None, NextFrame, GameTime, RealTime, Predicate, Child } kind = Kind::None;
    double until = 0;
    int frame = 0;  // frame in which it suspended
    std::function<bool()> ready;
    Handle child;
  };

  struct promise_type {
    Wait wait;
    Handle parent;
    bool failed = false;  // ended by an exception: the whole chain stops
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    std::suspend_always await_transform(WaitForSeconds w);
    std::suspend_always await_transform(WaitForSecondsRealtime w);
    std::suspend_always await_transform(NextFrame);
    std::suspend_always await_transform(WaitUntil w);
    template <KeepWaiting T>
    std::suspend_always await_transform(T& awaited) {
      return Suspend(Wait::Kind::Predicate, 0, [&awaited] { return !awaited.keepWaiting(); });
    }
    template <KeepWaiting T>
    std::suspend_always await_transform(T&& awaited) {
      return await_transform(static_cast<T&>(awaited));
    }
    template <class T>
    std::suspend_always await_transform(const Ref<T>& awaited) {
      return Suspend(Wait::Kind::Predicate, 0, [awaited] { return !awaited || !awaited->keepWaiting(); });
    }
    struct ChildAwaiter {
      Handle child;
      bool await_ready() const noexcept { return false; }
      bool await_suspend(Handle parent);
      void await_resume() const noexcept {}
    };
    ChildAwaiter await_transform(Routine&& child);

   private:
    std::suspend_always Suspend(Wait::Kind kind, double until, std::function<bool()> ready = {});
  };

  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  // Gives up ownership of the coroutine frame.
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  explicit Routine(Handle handle) : handle_(handle) {}
  Handle handle_;
};

// A started routine: what StartRoutine returns a Ref to.
class Coroutine final : public Object {
 public:
  [[nodiscard]] bool finished() const { return !handle_; }

 private:
  friend class RoutineScheduler;
  Routine::Handle handle_;
  Ref<Object> host_;
  bool stopped_ = false;
};

// The runtime's routine scheduler.
class RoutineScheduler {
 public:
  ~RoutineScheduler();
  Ref<Coroutine> Start(Routine routine, Object& host);
  void Stop(const Ref<Coroutine>& routine);
  void StopAll(const Object& host);
  // Resumes every routine whose wait is over; called once per frame.
  void Resume();
  [[nodiscard]] std::size_t activeCount() const;

 private:
  // Resumes the innermost routine of a chain when its wait is over; returns
  // false once the whole chain has finished.
  bool Advance(Coroutine& coroutine);
  static bool WaitIsOver(const Routine::Wait& wait);
  static Routine::Handle Leaf(Routine::Handle top);
  void Finish(Coroutine& coroutine);
  void Reap();

  std::vector<std::unique_ptr<Coroutine>> routines_;
  Coroutine* running_ = nullptr;  // the routine being resumed right now
  bool resuming_ = false;
};
