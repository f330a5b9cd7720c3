/*
 * Each bucket is a chain of blocks that starts at the block of the same number, and only the
 * chain's last block may be partly filled. Add and Remove both keep that, so neither has to look
 * for gaps.
 */
#include "platform/physics/BucketTable.h"

void BucketTable::Reset(std::uint32_t buckets) {
  blocks_.assign(buckets, Block{});
  spare_.clear();
}

void BucketTable::Add(std::uint32_t bucket, const Entry& entry) {
  std::uint32_t b = bucket;
  while (blocks_[b].count == kPerBlock && blocks_[b].next) b = blocks_[b].next;
  if (blocks_[b].count == kPerBlock) {
    std::uint32_t extra;
    if (spare_.empty()) {
      extra = std::uint32_t(blocks_.size());
      blocks_.emplace_back();
    } else {
      extra = spare_.back();
      spare_.pop_back();
    }
    blocks_[b].next = extra;
    b = extra;
  }
  // Taken only now, as emplace_back above may move every block.
  Block& block = blocks_[b];
  block.entries[block.count++] = entry;
}

void BucketTable::Remove(std::uint32_t bucket, std::uint32_t item) {
  // The last item of the bucket takes the removed one's place.
  std::uint32_t found = 0, slot = 0, last = bucket, beforeLast = bucket;
  for (std::uint32_t b = bucket;; b = blocks_[b].next) {
    for (std::uint32_t k = 0; k < blocks_[b].count; ++k)
      if (blocks_[b].entries[k].item == item) {
        found = b;
        slot = k;
      }
    if (!blocks_[b].next) break;
    beforeLast = b;
    last = blocks_[b].next;
  }
  Block& tail = blocks_[last];
  blocks_[found].entries[slot] = tail.entries[--tail.count];
  if (tail.count == 0 && last != bucket) {
    blocks_[beforeLast].next = 0;
    // As the emptied tail it has count and next both 0, so Add can reuse it without a reset.
    spare_.push_back(last);
  }
}
