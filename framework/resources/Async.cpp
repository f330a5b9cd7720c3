/*
 * Maps the ticket of each handle now out to the handle: OnNew enters it, OnDelete removes it and
 * Find looks it up.
 */
#include "framework/resources/Async.h"

#include <unordered_map>

namespace QV {

namespace {

// Tickets start at 1, so the 0 of a pooled handle finds nothing.
std::uint64_t lastTicket = 0;

std::unordered_map<std::uint64_t, Async*>& Out() {
  static std::unordered_map<std::uint64_t, Async*> out;
  return out;
}

}  // namespace

void Async::OnNew() {
  ticket_ = ++lastTicket;
  Out()[ticket_] = this;
}

void Async::OnDelete() {
  Out().erase(ticket_);
  ticket_ = 0;
}

Async* Async::Find(std::uint64_t ticket) {
  const auto it = Out().find(ticket);
  return it == Out().end() ? nullptr : it->second;
}

}  // namespace QV
