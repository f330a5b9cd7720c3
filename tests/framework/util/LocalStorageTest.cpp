/*
 * Checks saving and loading of numbers, strings, int arrays, vectors and quaternions on top of the
 * flat key store Prefs. Values go in through LocalStorage and are then often read as raw Prefs
 * keys, which fixes the key layout that existing saves depend on. Scalars use the key itself,
 * while arrays and vectors spread over suffixed keys. Loads overwrite their output argument even
 * when nothing is stored.
 */
#include "framework/util/LocalStorage.h"

#include <gtest/gtest.h>

#include "platform/console/Console.h"
#include "platform/storage/Prefs.h"

namespace {

// Prefs is shared by the whole process, so it is emptied on both sides of a test: before, against
// leftovers, and after, so that no keys reach other suites.
class LocalStorageTest : public ::testing::Test {
 protected:
  void SetUp() override { Prefs::DeleteAll(); }
  void TearDown() override { Prefs::DeleteAll(); }
};

TEST_F(LocalStorageTest, ScalarsRoundTripAndAbsentKeysReadAsZero) {
  LocalStorage::Save("gold", 120);
  LocalStorage::Save("speed", 1.5f);
  LocalStorage::Save("name", "squad");
  // The starting values differ from both the saved ones and zero, so a load that wrote nothing
  // would show.
  int gold = -1;
  float speed = -1;
  std::string name = "x";
  LocalStorage::LoadInt("gold", gold);
  LocalStorage::LoadFloat("speed", speed);
  LocalStorage::LoadStr("name", name);
  EXPECT_EQ(gold, 120);
  EXPECT_EQ(speed, 1.5f);
  EXPECT_EQ(name, "squad");

  // The variables still hold 120, 1.5 and "squad" here, which proves that an absent key overwrites
  // them.
  LocalStorage::LoadInt("none", gold);
  LocalStorage::LoadFloat("none", speed);
  LocalStorage::LoadStr("none", name);
  EXPECT_EQ(gold, 0);
  EXPECT_EQ(speed, 0.0f);
  EXPECT_EQ(name, "");
  EXPECT_TRUE(LocalStorage::HasSave("gold"));
  EXPECT_FALSE(LocalStorage::HasSave("none"));
}

TEST_F(LocalStorageTest, ArraysSpreadOverLengthAndIndexKeys) {
  LocalStorage::Save("lv", std::optional<std::vector<int>>({4, 5}));
  EXPECT_EQ(Prefs::GetInt("lv_LEN"), 2);
  EXPECT_EQ(Prefs::GetInt("lv_0"), 4);
  EXPECT_EQ(Prefs::GetInt("lv_1"), 5);
  EXPECT_TRUE(LocalStorage::HasSave("lv_LEN"));
  // HasSave looks up the exact key, so a saved array is found through its length key and not its
  // base name.
  EXPECT_FALSE(LocalStorage::HasSave("lv"));

  std::optional<std::vector<int>> arr;
  EXPECT_TRUE(LocalStorage::LoadIntArray("lv", arr));
  EXPECT_EQ(arr, (std::vector<int>{4, 5}));

  // A shorter array leaves the old element keys; the load stops at the length.
  LocalStorage::Save("lv", std::optional<std::vector<int>>(std::vector<int>{9}));
  EXPECT_TRUE(Prefs::HasKey("lv_1"));
  EXPECT_TRUE(LocalStorage::LoadIntArray("lv", arr));
  EXPECT_EQ(arr, std::vector<int>{9});
}

TEST_F(LocalStorageTest, MissingEmptyOrDamagedArraysLoadAsNone) {
  // Filled beforehand so that a failed load is seen to clear it.
  std::optional<std::vector<int>> arr = std::vector<int>{1};
  EXPECT_FALSE(LocalStorage::LoadIntArray("never", arr));
  EXPECT_FALSE(arr.has_value());

  LocalStorage::Save("none", std::nullopt);
  EXPECT_FALSE(Prefs::HasKey("none_LEN"));

  // An empty array does write its length, 0, yet loads back as none: empty and absent are not told
  // apart after a round trip. The default of -1 shows that the 0 was stored.
  LocalStorage::Save("empty", std::optional<std::vector<int>>(std::vector<int>{}));
  EXPECT_EQ(Prefs::GetInt("empty_LEN", -1), 0);
  arr = std::vector<int>{1};
  EXPECT_FALSE(LocalStorage::LoadIntArray("empty", arr));
  EXPECT_FALSE(arr.has_value());

  // The length alone decides the size; elements 0 and 1 have no key and read as 0.
  Prefs::SetInt("gap_LEN", 3);
  Prefs::SetInt("gap_2", 7);
  EXPECT_TRUE(LocalStorage::LoadIntArray("gap", arr));
  EXPECT_EQ(arr, (std::vector<int>{0, 0, 7}));

  ConsoleCapture capture;
  // Two billion ints would need about 8 GB, so the length has to be refused before memory is
  // reserved.
  Prefs::SetInt("huge_LEN", 2000000000);
  EXPECT_FALSE(LocalStorage::LoadIntArray("huge", arr));
  EXPECT_FALSE(arr.has_value());
  EXPECT_EQ(capture.Count(LogChannel::Error, "array length out of range:huge_LEN"), 1);
}

TEST_F(LocalStorageTest, AnArrayTooLongToLoadIsNotSaved) {
  LocalStorage::Save("lv", std::optional<std::vector<int>>(std::vector<int>{4, 5}));
  ConsoleCapture capture;
  LocalStorage::Save("lv", std::optional<std::vector<int>>(std::vector<int>((1 << 20) + 1, 9)));
  EXPECT_EQ(capture.Count(LogChannel::Error, "array too long to save:lv"), 1);
  // The refusal comes before the first write. A save that stopped midway would have left lv_2 and
  // damaged the old two-element array.
  EXPECT_FALSE(Prefs::HasKey("lv_2"));
  std::optional<std::vector<int>> arr;
  EXPECT_TRUE(LocalStorage::LoadIntArray("lv", arr));
  EXPECT_EQ(arr, (std::vector<int>{4, 5}));
}

TEST_F(LocalStorageTest, VectorsAndQuaternionsUseAxisSuffixes) {
  LocalStorage::Save("pos", Vector3(1, 2, 3));
  EXPECT_EQ(Prefs::GetFloat("pos:x"), 1.0f);
  EXPECT_EQ(Prefs::GetFloat("pos:y"), 2.0f);
  EXPECT_EQ(Prefs::GetFloat("pos:z"), 3.0f);
  EXPECT_FALSE(LocalStorage::HasSave("pos"));
  Vector3 point;
  LocalStorage::LoadVector3("pos", point);
  EXPECT_EQ(point.x, 1.0f);
  EXPECT_EQ(point.z, 3.0f);

  LocalStorage::Save("rot", Quaternion(0.1f, 0.2f, 0.3f, 0.9f));
  EXPECT_EQ(Prefs::GetFloat("rot:w"), 0.9f);
  Quaternion rotation;
  LocalStorage::LoadQuaternion("rot", rotation);
  EXPECT_EQ(rotation.y, 0.2f);
  EXPECT_EQ(rotation.w, 0.9f);

  Prefs::SetFloat("half:y", 4);
  LocalStorage::LoadQuaternion("half", rotation);
  EXPECT_EQ(rotation.x, 0.0f);
  EXPECT_EQ(rotation.y, 4.0f);
  EXPECT_EQ(rotation.w, 0.0f);  // absent parts read as 0, not identity
}

}  // namespace
