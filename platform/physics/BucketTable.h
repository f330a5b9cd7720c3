#pragma once
// BucketTable: numbered buckets of colliders (index and enlarged box) kept in
// one flat array of small fixed blocks, so that reading a bucket's colliders
// is usually one read of adjacent memory. A bucket fuller than a block
// continues in extra blocks, chained; emptied extra blocks are reused.

#include <cstdint>
#include <vector>

#include "platform/physics/WorldShape.h"

class BucketTable {
 public:
  struct Entry {
    Aabb box;
    std::uint32_t item;
  };

  // Empties the table and sizes it to `buckets` buckets.
  void Reset(std::uint32_t buckets);
  void Add(std::uint32_t bucket, const Entry& entry);
  // Removes one entry for item, which must be in the bucket.
  void Remove(std::uint32_t bucket, std::uint32_t item);
  void Prefetch(std::uint32_t bucket) const {
    __builtin_prefetch(&blocks_[bucket]);
    __builtin_prefetch(reinterpret_cast<const char*>(&blocks_[bucket]) + 64);
  }
  template <class Visit>
  void ForEach(std::uint32_t bucket, Visit visit) const {
    for (std::uint32_t b = bucket;; b = blocks_[b].next) {
      const Block& block = blocks_[b];
      for (std::uint32_t k = 0; k < block.count; ++k) visit(block.entries[k]);
      if (!block.next) return;
    }
  }

 private:
  static constexpr std::uint32_t kPerBlock = 4;
  struct alignas(64) Block {
    std::uint32_t count = 0;
    std::uint32_t next = 0;  // the next block of the bucket, 0 for none (block 0 is a bucket's own)
    Entry entries[kPerBlock];
  };
  std::vector<Block> blocks_;  // the buckets' own blocks, then the extra ones
  std::vector<std::uint32_t> spare_;
};
