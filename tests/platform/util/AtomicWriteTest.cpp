/*
 * Writes files in a fresh temporary folder and checks that the target holds either the complete
 * new content or what was there before, with the intermediate ".part" file gone in both cases.
 */
#include "platform/util/AtomicWrite.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/util/FileContents.h"

namespace {

namespace fs = std::filesystem;

class AtomicWriteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/atomic-write-test-XXXXXX";
    // mkdtemp fills in the X's in place, so pattern must be a writable array.
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { fs::remove_all(folder_); }

  fs::path folder_;
  const std::vector<std::uint8_t> bytes_{'n', 'e', 'w'};
};

TEST_F(AtomicWriteTest, ReplacesTheTargetAndLeavesNoPartFile) {
  std::string error;
  // Longer than the new content, so leftover bytes would show.
  ASSERT_TRUE(WriteFileAtomically(folder_ / "a.txt", std::vector<std::uint8_t>{'o', 'l', 'd', '!'}, error));
  ASSERT_TRUE(WriteFileAtomically(folder_ / "a.txt", bytes_, error)) << error;
  EXPECT_EQ(ReadFileText(folder_ / "a.txt"), "new");
  EXPECT_FALSE(fs::exists(folder_ / "a.txt.part"));
}

TEST_F(AtomicWriteTest, AFailedWriteOrRenameLeavesTheTargetAndNoPartFile) {
  std::string error;
  // The parent folder does not exist, and the write must fail rather than create it.
  EXPECT_FALSE(WriteFileAtomically(folder_ / "missing" / "a.txt", bytes_, error));
  EXPECT_EQ(error, "cannot write " + (folder_ / "missing" / "a.txt.part").string());

  // A folder that is not empty cannot be renamed over.
  fs::create_directories(folder_ / "taken" / "inside");
  EXPECT_FALSE(WriteFileAtomically(folder_ / "taken", bytes_, error));
  // Only the start is compared, as more text may follow the path.
  EXPECT_TRUE(error.starts_with("cannot move " + (folder_ / "taken.part").string())) << error;
  EXPECT_TRUE(fs::is_directory(folder_ / "taken" / "inside"));
  EXPECT_FALSE(fs::exists(folder_ / "taken.part"));
}

}  // namespace
