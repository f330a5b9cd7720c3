/*
 * Keeps the entries in a vector, with a map from shortPath to position.
 */
#include "framework/resources/ResourceAbMap.h"

namespace QV {

void ResourceAbMap::Put(ResourceAb entry) {
  // The position is where push_back will put a new entry. Positions stay valid when the vector
  // grows; pointers from Find may not.
  const auto [it, added] = index_.try_emplace(entry.shortPath, entries_.size());
  if (added) {
    entries_.push_back(std::move(entry));
  } else {
    entries_[it->second] = std::move(entry);
  }
}

ResourceAb* ResourceAbMap::Find(const std::string& shortPath) {
  const auto it = index_.find(shortPath);
  return it == index_.end() ? nullptr : &entries_[it->second];
}

}  // namespace QV
