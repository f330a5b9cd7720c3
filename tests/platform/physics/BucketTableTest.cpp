#include <algorithm>
#include <map>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "platform/physics/BucketTable.h"

namespace {

std::vector<std::uint32_t> Contents(const BucketTable& table, std::uint32_t bucket) {
  std::vector<std::uint32_t> items;
  table.ForEach(bucket, [&](const BucketTable::Entry& e) { items.push_back(e.item); });
  std::sort(items.begin(), items.end());
  return items;
}

// Buckets filled past one block and emptied again, in random order, always
// hold what a plain list of each bucket holds (an item may be in a bucket twice).
TEST(BucketTableTest, HoldsWhatWasAddedAndNotRemovedThroughChainsOfBlocks) {
  std::mt19937 random(3);
  BucketTable table;
  table.Reset(4);
  std::map<std::uint32_t, std::vector<std::uint32_t>> expected;
  for (int round = 0; round < 2000; ++round) {
    const std::uint32_t bucket = random() % 4;
    std::vector<std::uint32_t>& list = expected[bucket];
    if (list.empty() || random() % 5 < 3) {
      const std::uint32_t item = random() % 40;
      table.Add(bucket, {{}, item});
      list.push_back(item);
    } else {
      const std::size_t at = random() % list.size();
      table.Remove(bucket, list[at]);
      list.erase(list.begin() + std::ptrdiff_t(at));
    }
    std::vector<std::uint32_t> sorted = list;
    std::sort(sorted.begin(), sorted.end());
    ASSERT_EQ(Contents(table, bucket), sorted) << "round " << round;
  }
  table.Reset(4);
  for (std::uint32_t b = 0; b < 4; ++b) EXPECT_TRUE(Contents(table, b).empty());
}

}  // namespace
