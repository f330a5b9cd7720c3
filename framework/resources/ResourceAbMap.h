#pragma once
// File-list entries keyed by shortPath, in the order their keys were first
// added: the working map of one first-run copy.

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/resources/ResourceAb.h"

namespace QV {

class ResourceAbMap {
 public:
  // Adds the entry, or replaces the one of its shortPath in that one's place.
  void Put(ResourceAb entry);
  // The entry of a shortPath, or nullptr.
  [[nodiscard]] ResourceAb* Find(const std::string& shortPath);

  [[nodiscard]] std::size_t size() const { return entries_.size(); }
  [[nodiscard]] auto begin() const { return entries_.begin(); }
  [[nodiscard]] auto end() const { return entries_.end(); }

 private:
  std::vector<ResourceAb> entries_;
  std::unordered_map<std::string, std::size_t> index_;
};

}  // namespace QV
