#pragma once
// A multicast callback: several callbacks under one name, called in
// registration order. Callbacks added or removed while it is being invoked take
// effect from the next invocation.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

template <class... Args>
class Multicast {
 public:
  using Callback = std::function<void(Args...)>;

  // Adds a callback and returns an id that removes it.
  std::uint32_t Add(Callback callback) {
    entries_.push_back({++lastId_, std::move(callback)});
    return lastId_;
  }
  Multicast& operator+=(Callback callback) {
    Add(std::move(callback));
    return *this;
  }
  // Removes the callback with this id; false when there is none.
  bool Remove(std::uint32_t id) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (it->id == id) {
        entries_.erase(it);
        return true;
      }
    }
    return false;
  }
  void Clear() { entries_.clear(); }
  [[nodiscard]] bool Empty() const { return entries_.empty(); }
  [[nodiscard]] std::size_t Count() const { return entries_.size(); }
  explicit operator bool() const { return !entries_.empty(); }

  // Calls every callback; a snapshot keeps the iteration safe against changes.
  void operator()(Args... args) const {
    if (entries_.empty()) return;
    if (entries_.size() == 1) {
      auto callback = entries_.front().callback;
      callback(args...);
      return;
    }
    const auto snapshot = entries_;
    for (const auto& entry : snapshot) entry.callback(args...);
  }

 private:
  struct Entry {
    std::uint32_t id;
    Callback callback;
  };
  std::vector<Entry> entries_;
  std::uint32_t lastId_ = 0;
};
