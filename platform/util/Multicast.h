#pragma once
// A multicast callback: several callbacks under one name, called in
// registration order.
//
// An invocation calls the callbacks registered when it began: callbacks added
// or removed meanwhile (by a callback, say) take effect from the next one, and
// a callback may destroy the Multicast that calls it. The list is shared
// between invocations and copied only when it changes, so a call allocates
// nothing. Not thread-safe: one owner thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

template <class... Args>
class Multicast {
 public:
  using Callback = std::function<void(Args...)>;

  // Adds a callback and returns an id that removes it.
  std::uint32_t Add(Callback callback) {
    auto next = Copy();
    next->push_back({++lastId_, std::move(callback)});
    entries_ = std::move(next);
    return lastId_;
  }
  Multicast& operator+=(Callback callback) {
    Add(std::move(callback));
    return *this;
  }
  // Removes the callback with this id; false when there is none.
  bool Remove(std::uint32_t id) {
    if (!entries_) return false;
    for (std::size_t i = 0; i < entries_->size(); ++i) {
      if ((*entries_)[i].id == id) {
        auto next = Copy();
        next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
        entries_ = std::move(next);
        return true;
      }
    }
    return false;
  }
  void Clear() { entries_.reset(); }
  [[nodiscard]] bool Empty() const { return Count() == 0; }
  [[nodiscard]] std::size_t Count() const { return entries_ ? entries_->size() : 0; }
  explicit operator bool() const { return !Empty(); }

  void operator()(Args... args) const {
    // Holding the list keeps it, and the callbacks, alive through the calls.
    const std::shared_ptr<const Entries> current = entries_;
    if (!current) return;
    for (const Entry& entry : *current) entry.callback(args...);
  }

 private:
  struct Entry {
    std::uint32_t id;
    Callback callback;
  };
  using Entries = std::vector<Entry>;

  std::shared_ptr<Entries> Copy() const {
    return entries_ ? std::make_shared<Entries>(*entries_) : std::make_shared<Entries>();
  }

  std::shared_ptr<const Entries> entries_;
  std::uint32_t lastId_ = 0;
};
