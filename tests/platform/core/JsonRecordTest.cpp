#include <gtest/gtest.h>

#include "platform/core/JsonRecord.h"
#include "tests/support/TestRuntime.h"

namespace {

struct WarriorCount {
  int id = 0;
  int count = 0;
};

struct SaveRecord {
  int Level = 0;
  std::vector<WarriorCount> warriors;
  int gold = 0;
};

struct Tuning {
  float speed = 0;
  bool boss = false;
  std::string name;
};

}  // namespace

PLATFORM_RECORD_NAMED(WarriorCount, "JsonRecordTest.WarriorCount", FIELD(id), FIELD(count))
PLATFORM_RECORD_NAMED(SaveRecord, "JsonRecordTest.SaveRecord", FIELD(Level), FIELD(warriors), FIELD(gold))
PLATFORM_RECORD_NAMED(Tuning, "JsonRecordTest.Tuning", FIELD(speed), FIELD(boss), FIELD(name))

namespace {

TEST(JsonRecordTest, WritesFieldsInDeclarationOrderAndReadsThemBack) {
  SaveRecord record{1, {{1, 5}}, 100};
  const std::string text = JsonRecord::ToJson(record);
  EXPECT_EQ(text, R"({"Level":1,"warriors":[{"id":1,"count":5}],"gold":100})");
  SaveRecord back = JsonRecord::FromJson<SaveRecord>(text);
  EXPECT_EQ(back.Level, 1);
  ASSERT_EQ(back.warriors.size(), 1u);
  EXPECT_EQ(back.warriors[0].count, 5);
  EXPECT_EQ(back.gold, 100);
}

TEST(JsonRecordTest, FloatsAreWrittenShortAndTextsEscaped) {
  EXPECT_EQ(JsonRecord::ToJson(Tuning{0.1f, true, "a\"b"}), R"({"speed":0.1,"boss":true,"name":"a\"b"})");
}

TEST(JsonRecordTest, UnknownKeysAreSkippedMissingKeysKeepDefaults) {
  SaveRecord record = JsonRecord::FromJson<SaveRecord>(R"({"gold":7,"extra":[1,2]})");
  EXPECT_EQ(record.gold, 7);
  EXPECT_EQ(record.Level, 0);
}

TEST(JsonRecordTest, TextThatDoesNotFitLeavesTheRecordUntouched) {
  ConsoleCapture console;
  SaveRecord record{3, {}, 50};
  EXPECT_FALSE(JsonRecord::FromJsonOverwrite(R"({"gold":"lots"})", record));
  EXPECT_FALSE(JsonRecord::FromJsonOverwrite("{not json", record));
  EXPECT_EQ(record.gold, 50);
  EXPECT_EQ(record.Level, 3);
  EXPECT_EQ(console.Count(LogChannel::Error, "gold"), 1);
}

}  // namespace
