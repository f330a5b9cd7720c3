/*
 * Turns plain structs into JSON text and back, and pins down what happens when the text doesn't
 * match the struct. The three structs are registered with their field names, and the tests then
 * use ToJson to write, FromJson to build a new record, and FromJsonOverwrite to change an existing
 * one and report success. Where a refusal should be logged, a ConsoleCapture is created first so
 * that the errors can be counted afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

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

// The FIELD order matches the member order, and the first test expects the JSON keys in that
// order. SaveRecord holds a vector of WarriorCount, so both need a registration.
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

// A wrong type and broken syntax both return false and keep the old values. The error count is 1
// because the syntax error doesn't mention "gold".
TEST(JsonRecordTest, TextThatDoesNotFitLeavesTheRecordUntouched) {
  ConsoleCapture console;
  SaveRecord record{3, {}, 50};
  EXPECT_FALSE(JsonRecord::FromJsonOverwrite(R"({"gold":"lots"})", record));
  EXPECT_FALSE(JsonRecord::FromJsonOverwrite("{not json", record));
  EXPECT_EQ(record.gold, 50);
  EXPECT_EQ(record.Level, 3);
  EXPECT_EQ(console.Count(LogChannel::Error, "gold"), 1);
}

TEST(JsonRecordTest, ValuesBeyondAFieldsRangeKeepItsValueWithOneErrorEach) {
  ConsoleCapture console;
  Tuning tuning{2.5f, false, "old"};
  // 1e39 is a valid double but above the largest float, about 3.4e38. Such a field is skipped,
  // while the call still succeeds and sets the fields after it.
  EXPECT_TRUE(JsonRecord::FromJsonOverwrite(R"({"speed":1e39,"boss":true})", tuning));
  EXPECT_FLOAT_EQ(tuning.speed, 2.5f);
  EXPECT_TRUE(tuning.boss);
  SaveRecord record{3, {{1, 5}}, 50};
  // Level gets 2^64-1, gold gets one less than the smallest 32-bit int, and count gets 2^32. The
  // list item is built anew, so its count becomes 0, not the 5 held before.
  EXPECT_TRUE(JsonRecord::FromJsonOverwrite(
      R"({"Level":18446744073709551615,"gold":-2147483649,"warriors":[{"id":1,"count":4294967296}]})", record));
  EXPECT_EQ(record.Level, 3);
  EXPECT_EQ(record.gold, 50);
  ASSERT_EQ(record.warriors.size(), 1u);
  EXPECT_EQ(record.warriors[0].id, 1);
  EXPECT_EQ(record.warriors[0].count, 0);  // the item's own default
  // One refusal each for speed, Level, gold and count, counted over both calls.
  EXPECT_EQ(console.Count(LogChannel::Error, "refused"), 4);
  EXPECT_EQ(console.Count(LogChannel::Error, "at warriors.0.count: integer out of range"), 1);
}

TEST(JsonRecordTest, WhatIsWrittenReadsBack) {
  ConsoleCapture console;
  const float inf = std::numeric_limits<float>::infinity();
  // JSON has no literal for infinity or NaN, so what is written for them must still parse and give
  // a finite speed. The exact value isn't checked.
  for (const float value : {inf, -inf, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::max()}) {
    const std::string text = JsonRecord::ToJson(Tuning{value, true, "x"});
    Tuning back{};
    EXPECT_TRUE(JsonRecord::FromJsonOverwrite(text, back)) << text;
    EXPECT_TRUE(back.boss) << text;
    EXPECT_TRUE(std::isfinite(back.speed)) << text;
  }
  EXPECT_EQ(console.Count(LogChannel::Error), 0);
}

}  // namespace
