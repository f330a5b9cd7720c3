/*
 * Reads scenes and object templates from JSON, writes a scene back, and checks how bad files are
 * reported. The fixture stores a small Unit template that the scene text both places and refers
 * to. Good input is checked through the objects it creates, and by comparing two written scenes
 * after a round trip. Bad input must give an error that starts with the file and the place, and
 * must leave no objects behind.
 */
#include <gtest/gtest.h>

#include "platform/core/AssetDatabase.h"
#include "platform/core/Behaviour.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneWriter.h"
#include "tests/support/TestRuntime.h"

namespace {

// The fields span the kinds of value a file can set: numbers, text, a colour, a list and
// references. label points to an object in the same scene.
struct Score : Behaviour {
  int gold = 0;
  float speed = 1.5f;
  std::string caption;
  Color tint = Color::white;
  std::vector<int> steps;
  Ref<GameObject> label;
  Ref<GameObject> unit;  // an asset: a template
};

}  // namespace

// Files refer to the class by this string and to its fields by these names. A key outside the list
// is an error, as the "golden" case below shows.
PLATFORM_CLASS(Score, "SceneFileTest.Score", Behaviour, FIELD(gold), FIELD(speed), FIELD(caption), FIELD(tint),
               FIELD(steps), FIELD(label), FIELD(unit))

namespace {

class SceneFileTest : public RuntimeTest {
 protected:
  SceneFileTest() {
    WriteAsset("templates/Unit.object.json", R"({"name": "Unit", "tag": "Enemy",
      "children": [{"name": "Hp", "position": [0, 2, 0]}]})");
  }
};

// label is a path from a root object down to its child, and it resolves although "Gold" is
// inactive. The last entry places a template and overrides its name and position, while its tag
// and child come from the template. Director is the second root, so the round-trip test finds it
// at index 1.
const char* kScene = R"({"objects": [
  {"name": "Canvas", "layer": "UI", "children": [
    {"name": "Gold", "position": [1, 2, 3], "rotation": [0, 90, 0], "active": false}]},
  {"name": "Director", "components": [
    {"class": "SceneFileTest.Score", "gold": 7, "speed": 0.1, "caption": "Level", "tint": "#FF000080",
     "steps": [1, 2, 3], "label": "Canvas/Gold", "unit": "asset:templates/Unit.object.json"}]},
  {"template": "templates/Unit.object.json", "name": "Placed", "position": [5, 0, 0]}
]})";

TEST_F(SceneFileTest, LoadsObjectsFieldsAndReferences) {
  WriteAsset("scenes/Game.scene.json", kScene);
  SceneManager::LoadScene("Game");
  // The message after << is built only if the check fails, so front() isn't called when there are
  // no errors.
  EXPECT_EQ(Errors(), 0) << console.Texts(LogChannel::Error).front();
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Game");
  GameObject* director = GameObject::Find("Director");
  ASSERT_NE(director, nullptr);
  Score* score = director->GetComponent<Score>();
  ASSERT_NE(score, nullptr);
  EXPECT_EQ(score->gold, 7);
  EXPECT_FLOAT_EQ(score->speed, 0.1f);
  EXPECT_EQ(score->caption, "Level");
  // The last two hex digits of "#FF000080" are alpha: 0x80 is 128, so a is 128/255, about 0.502.
  EXPECT_NEAR(score->tint.a, 128 / 255.0f, 1e-6f);
  EXPECT_EQ(score->steps, (std::vector<int>{1, 2, 3}));
  ASSERT_TRUE(score->label);
  EXPECT_EQ(score->label->name(), "Gold");
  EXPECT_FALSE(score->label->activeSelf());
  EXPECT_EQ(score->label->transform().position(), Vector3(1, 2, 3));
  ASSERT_TRUE(score->unit);
  EXPECT_TRUE(score->unit->isTemplate());
  GameObject* placed = GameObject::Find("Placed");
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->tag(), "Enemy");
  // This is a world position: the placed root at (5, 0, 0) plus the child's own offset of (0, 2,
  // 0).
  EXPECT_EQ(placed->transform().Find("Hp")->position(), Vector3(5, 2, 0));
  EXPECT_EQ(GameObject::Find("Canvas")->layer(), 5);
}

// The first written form is loaded and written again, and the two must be equal. Comparing with
// kScene itself would also demand that the writer keep the layout of the hand-written text.
TEST_F(SceneFileTest, WrittenSceneReadsBackTheSame) {
  WriteAsset("scenes/Game.scene.json", kScene);
  SceneManager::LoadScene("Game");
  const Json first = SceneWriter::WriteScene(SceneManager::GetActiveScene().GetRootGameObjects());
  WriteAsset("scenes/Again.scene.json", first.dump(2));
  SceneManager::LoadScene("Again");
  const Json second = SceneWriter::WriteScene(SceneManager::GetActiveScene().GetRootGameObjects());
  EXPECT_EQ(first, second);
  EXPECT_EQ(Errors(), 0);
  // References are written in the same notation they are read in: a path for a scene object and
  // "asset:" plus the file for a template.
  EXPECT_EQ(first["objects"][1]["components"][0]["label"], "Canvas/Gold");
  EXPECT_EQ(first["objects"][1]["components"][0]["unit"], "asset:templates/Unit.object.json");
}

struct BadFile {
  const char* text;
  const char* expected;  // the place and the complaint
};

// Takes over the fixture with its Unit template and adds the parameter, so the test below runs
// once for each BadFile.
class BadTemplateTest : public SceneFileTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadTemplateTest, GivesOneErrorNamingFileAndPlaceAndLoadsNothing) {
  WriteAsset("templates/Bad.object.json", GetParam().text);
  // Comparing the object count before and after shows that a failure part way through leaves no
  // half-built objects.
  const std::size_t before = runtime->objectCount();
  EXPECT_EQ(AssetDatabase::Load("templates/Bad.object.json"), nullptr);
  EXPECT_EQ(runtime->objectCount(), before);
  // ASSERT, not EXPECT, because front() below needs at least one entry.
  ASSERT_EQ(Errors(), 1);
  const std::string error = console.Texts(LogChannel::Error).front();
  EXPECT_TRUE(error.starts_with("templates/Bad.object.json: at ")) << error;
  EXPECT_NE(error.find(GetParam().expected), std::string::npos) << error;
}

// In a place, "/" joins objects and "." leads to the component and its field; "?" stands for an
// object without a name. Column 28 in the first case is one past the end of a 27-character text.
// Several numbers are valid JSON but too large for their target: 1e39 for a float, 2^64-1 for an
// int. The layer 4294967299 is 2^32+3 and would turn into 3 if cut to 32 bits, so the range must
// be checked before narrowing.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadTemplateTest,
    ::testing::Values(
        BadFile{R"({"name": "A", "children": [})", "line 1, column 28: not valid JSON"},
        BadFile{R"({"name": "A", "components": [{"class": "NoSuchClass"}]})", "A: unknown component class"},
        BadFile{R"({"name": "A", "children": [{"name": "B", "components": [
                   {"class": "SceneFileTest.Score", "golden": 1}]}]})",
                "A/B.SceneFileTest.Score: \"SceneFileTest.Score\" has no field \"golden\""},
        BadFile{R"({"name": "A", "components": [{"class": "SceneFileTest.Score", "gold": "many"}]})",
                "A.SceneFileTest.Score.gold: expected an integer"},
        BadFile{R"({"name": "A", "components": [{"class": "SceneFileTest.Score", "label": "Nowhere"}]})",
                "no object at path \"Nowhere\""},
        // Numbers beyond what the library or the field's type can hold.
        BadFile{"{\"name\": \"A\",\n \"position\": [0, -1e400, 0]}", "line 2, column 18: not valid JSON: number overflow"},
        BadFile{R"({"name": "A", "components": [{"class": "SceneFileTest.Score", "speed": 1e39}]})",
                "A.SceneFileTest.Score.speed: number out of range for a float"},
        BadFile{R"({"name": "A", "components": [{"class": "SceneFileTest.Score", "gold": 18446744073709551615}]})",
                "A.SceneFileTest.Score.gold: integer out of range"},
        BadFile{R"({"name": "A", "layer": 4294967299})", "A: layer out of range"},
        BadFile{R"({"name": "A", "scale": [1e300, 1, 1]})", "A: number out of range for a float"},
        // Input that would recurse without bound.
        BadFile{R"({"name": "A", "children": [{"template": "templates/Bad.object.json"}]})",
                "A/?: template \"templates/Bad.object.json\" includes itself"}));

// Two separate limits are tested. Deep opens 100000 arrays that are not closed, yet the complaint
// is about depth, so reading stops at 512 levels and doesn't go on to the syntax error. Tall is
// well-formed and has 201 nested objects. Its JSON depth is 200 * 2 + 1 = 401, below 512, so it
// gets past the first limit and meets the one of 128 for objects.
TEST_F(SceneFileTest, DeepNestingIsRefusedBeforeTheStackRunsOut) {
  WriteAsset("templates/Deep.object.json", R"({"name": "A", "tag": )" + std::string(100000, '['));
  std::string children;
  for (int i = 0; i < 200; ++i) children += R"({"children": [)";
  children += "{}";
  for (int i = 0; i < 200; ++i) children += "]}";
  WriteAsset("templates/Tall.object.json", children);
  EXPECT_EQ(AssetDatabase::Load("templates/Deep.object.json"), nullptr);
  EXPECT_EQ(AssetDatabase::Load("templates/Tall.object.json"), nullptr);
  EXPECT_EQ(Errors("templates/Deep.object.json: at top level: values nested deeper than 512 levels"), 1);
  EXPECT_EQ(Errors("objects nested deeper than 128 levels"), 1);
}

// The file breaks off as a syntax error at the first digit of 1e400, so not even the name "X",
// which comes earlier, leads to an object.
TEST_F(SceneFileTest, NumberOutOfRangeInASceneLoadsNothing) {
  WriteAsset("scenes/Huge.scene.json", R"({"objects": [{"name": "X", "position": [1e400, 0, 0]}]})");
  SceneManager::LoadScene("Huge");
  EXPECT_EQ(Errors("scenes/Huge.scene.json: at line 1, column 41: not valid JSON: number overflow parsing '1e400'"), 1)
      << console.Texts(LogChannel::Error).front();
  EXPECT_EQ(GameObject::Find("X"), nullptr);
}

// The bad layer follows a good name, so "X" must not remain after the failure. The additive load
// also has to leave "Keeper" in place.
TEST_F(SceneFileTest, ABadSceneLeavesTheCurrentSceneAlone) {
  WriteAsset("scenes/Good.scene.json", R"({"objects": [{"name": "Keeper"}]})");
  WriteAsset("scenes/Broken.scene.json", R"({"objects": [{"name": "X", "layer": "Nope"}]})");
  SceneManager::LoadScene("Good");
  SceneManager::LoadScene("Broken", LoadSceneMode::Additive);
  EXPECT_EQ(Errors("scenes/Broken.scene.json: at X: unknown layer"), 1);
  EXPECT_NE(GameObject::Find("Keeper"), nullptr);
  EXPECT_EQ(GameObject::Find("X"), nullptr);
}

}  // namespace
