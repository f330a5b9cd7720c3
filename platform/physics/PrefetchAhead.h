#pragma once
// PrefetchAhead: reads ahead of a walk over many components, which lie far
// apart in memory: the component first, then its object, another object it
// names (`extra`, may give null) and its transform, each found through the
// one before, so that all are in the cache by the time the walk reaches
// them. Components for which `wanted` is false are passed over. It only
// warms the cache; nothing changes.

#include <cstddef>
#include <vector>

#include "platform/core/GameObject.h"

// kAhead: how many steps of the walk ahead the transform is read, which
// should cover a read from main memory.
template <std::size_t kAhead, class T, class Wanted, class Extra>
void PrefetchAhead(const std::vector<T*>& components, std::size_t i, Wanted wanted, Extra extra) {
  const auto lines = [](const void* p) {  // the first 128 bytes, wherever the lines fall
    __builtin_prefetch(p);
    __builtin_prefetch(static_cast<const char*>(p) + 64);
    __builtin_prefetch(static_cast<const char*>(p) + 127);
  };
  const std::size_t n = components.size();
  if (i + 2 * kAhead < n && wanted(i + 2 * kAhead)) lines(components[i + 2 * kAhead]);
  if (i + kAhead < n && wanted(i + kAhead)) {
    const T& ahead = *components[i + kAhead];
    lines(&ahead.gameObject());
    if (const void* other = extra(ahead)) lines(other);
  }
  if (i + kAhead / 2 < n && wanted(i + kAhead / 2)) lines(&components[i + kAhead / 2]->transform());
}
