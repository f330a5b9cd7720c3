/*
 * Builds a small battle out of JSON assets for the tests to run. The constructor resets the shared
 * static state and writes the units, environments, health bar and profile; LoadBattle then writes
 * a scene that points at them and loads it. A test joins its levels from text, with Waves feeding
 * LevelJson and LevelJson feeding LoadBattle. WaitForSquad, KillWave and CountBosses work on the
 * running battle, so they belong after LoadBattle.
 */
#include "tests/game/battle/BattleFixture.h"

#include "game/battle/CoroutineManager.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"

namespace {

// Here data is raw JSON pasted behind the component's class: one or more members without outer
// braces. An empty string would leave a dangling comma and break the file. The "Hp" child sits 2
// units above the unit's origin.
std::string UnitTemplate(const std::string& name, const std::string& component, const std::string& data) {
  const std::string tag = component == "Enemy" ? "Enemy" : "Untagged";
  return R"({"name": ")" + name + R"(", "tag": ")" + tag + R"(", "components": [{"class": "Animator"}, {"class": ")" +
         component + "\", " + data + R"(}], "children": [{"name": "Hp", "position": [0, 2, 0]}]})";
}

}  // namespace

// These statics outlive a test, so they are set again here; otherwise a battle started by one test
// would leak into the next. The assets must be in place before LoadBattle, as its scene refers to
// them by path.
BattleTest::BattleTest() {
  Time::timeScale = 1;
  Enemy::mStart = false;
  Enemy::isGo = false;
  EnemyManager::mStartPos = {0, 0.006f, 17};
  WriteAsset("units/Player_00.object.json",
             UnitTemplate("Player_00", "Player", R"("Warrior": {"Hp": 100, "Atk": 10, "AttackDir": 2, "AtkTime": 1})"));
  // The long-range unit names Arrow.object.json as its weapon, so that file, written next, has to
  // keep its name.
  WriteAsset("units/Player_ArtilleryCorps.object.json",
             UnitTemplate("Player_ArtilleryCorps", "Player",
                          R"("Warrior": {"Hp": 60, "Atk": 8, "AttackDir": 8, "AtkTime": 1, "ISTheArtilleryCorps": true},
                             "weaponTemplate": "asset:units/Arrow.object.json", "IsLongWeapon": true)"));
  WriteAsset("units/Arrow.object.json", R"({"name": "Arrow", "components": [{"class": "weapon"}]})");
  WriteAsset("units/Enemy0.object.json",
             UnitTemplate("Enemy0", "Enemy",
                          R"("EnemyData": {"Hp": 20, "Atk": 5, "AttackDir": 1.5, "AtkTime": 1, "Reward": 10})"));
  // The boss has 0 Hp in EnemyData and its real values in EnemyData2, unlike Enemy0, which has
  // only the first block.
  WriteAsset("units/Enemy_Boss0.object.json",
             UnitTemplate("Enemy_Boss0", "Enemy",
                          R"("EnemyData": {"Hp": 0}, "EnemyData2": {"Hp": 200, "Atk": 20, "AttackDir": 2, "Reward": 50})"));
  WriteAsset("units/Bastion.object.json", R"({"name": "Bastion"})");
  WriteAsset("units/Bastion2.object.json", R"({"name": "Bastion2"})");
  WriteAsset("units/HealFx.object.json", R"({"name": "HealFx", "children": [
    {"name": "Sparks", "components": [{"class": "ParticleSystem"}]}, {"name": "Plain"}]})");
  WriteAsset("env/Env0.object.json", R"({"name": "Env0"})");
  WriteAsset("env/Env1.object.json", R"({"name": "Env1"})");
  WriteAsset("ui/HpBar.object.json", R"({"name": "Bar", "components": [{"class": "RectTransform"}],
    "children": [{"name": "HP", "components": [{"class": "Image", "type": 1}]}]})");
  // The order inside each list matters wherever a unit or scene is chosen by index: in "Npc", 0 is
  // Enemy0 and 1 is Enemy_Boss0. Each path must match a file written above.
  WriteAsset("tuning/Profile.asset.json", R"({"class": "GameProfile", "BastionHp": 100, "BastionRatio": 1,
    "SortingDensity": 1,
    "Bastion": ["asset:units/Bastion.object.json", "asset:units/Bastion2.object.json"],
    "player": ["asset:units/Player_00.object.json", "asset:units/Player_ArtilleryCorps.object.json"],
    "Npc": ["asset:units/Enemy0.object.json", "asset:units/Enemy_Boss0.object.json"],
    "scene": ["asset:env/Env0.object.json", "asset:env/Env1.object.json"]})");
}

// A test may have changed the game's speed; it is put back so that later tests run at normal time.
BattleTest::~BattleTest() { Time::timeScale = 1; }

// Waves({3, 5}, 1) gives {"waves": [3, 5], "boss": 1}. The separator is added only once the list
// has text, so an empty vector gives a valid [].
std::string BattleTest::Waves(const std::vector<int>& waves, int boss) {
  std::string list;
  for (int w : waves) list += (list.empty() ? "" : ", ") + std::to_string(w);
  return R"({"waves": [)" + list + R"(], "boss": )" + std::to_string(boss) + "}";
}

// The batches are finished JSON objects, such as Waves returns, and are pasted in unquoted. The
// player type is fixed at 17; the other kinds come from the caller.
std::string BattleTest::LevelJson(int id, int players, const std::vector<std::string>& batches, int enemyKind,
                                  int bossKind, int kingKind) {
  std::string list;
  for (const std::string& b : batches) list += (list.empty() ? "" : ", ") + b;
  return R"({"playerNumber": )" + std::to_string(players) + R"(, "LevelID": )" + std::to_string(id) +
         R"(, "KingType": )" + std::to_string(kingKind) + R"(, "PlayerType": 17, "EnemyType": )" +
         std::to_string(enemyKind) + R"(, "bossType": )" + std::to_string(bossKind) + R"(, "batchData": [)" + list +
         "]}";
}

// Each level is a JSON object as LevelJson returns it, and their order becomes the order of
// levelDatas. The Director refers to other objects by name, for instance "Canvas" or "Input", so
// renaming an object means changing its references too.
void BattleTest::LoadBattle(const std::vector<std::string>& levels) {
  std::string table;
  for (const std::string& l : levels) table += (table.empty() ? "" : ", ") + l;
  WriteAsset("scenes/Battle.scene.json", R"({"objects": [
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 30, -30], "rotation": [45, 0, 0],
     "components": [{"class": "Camera"},
       {"class": "CameraFollow", "mOriginPos": [0, 30, -30], "mOriginRotation": [45, 0, 0], "mDuration": 1}]},
    {"name": "Canvas", "components": [{"class": "RectTransform"}, {"class": "Canvas"},
       {"class": "UIHpManager", "HpTemplate": "asset:ui/HpBar.object.json", "canvasRect": "Canvas"}]},
    {"name": "Input", "components": [{"class": "TouchMove"}]},
    {"name": "ShowBastion", "position": [0, 0, -10]},
    {"name": "Bastion", "components": [{"class": "Bastion"}], "children": [{"name": "Hp", "position": [0, 3, 0]}]},
    {"name": "Director", "components": [{"class": "PlayerManager", "GameProfile": "asset:tuning/Profile.asset.json",
       "UIHpManager": "Canvas", "bastion": "Bastion", "Bastion": "Bastion", "showbastion": "ShowBastion",
       "mCameraFollow": "Main Camera", "mTouchMove": "Input",
       "HPSFX": "asset:units/HealFx.object.json", "levelDatas": [)" +
                                              table + "]}]}]}");
  SceneManager::LoadScene("Battle");
}

// The time grows with the squad: 0.1 s for each soldier plus 0.3 s to spare, so 17 soldiers give 2
// s of game time.
void BattleTest::WaitForSquad() { runtime->RunFor(0.1f * static_cast<float>(director().playerDogfaceCount) + 0.3f); }

void BattleTest::KillWave() {
  // Works on a copy, so the loop stays valid if a death changes the list of enemies. The null
  // check skips entries already gone, and 10000 is far above the 20 and 200 Hp of the units
  // written here.
  const std::vector<Ref<Enemy>> wave = enemies();
  for (const Ref<Enemy>& enemy : wave)
    if (enemy) enemy->Damege_atk(nullptr, 10000);
}

// A boss is known only by its current Hp, so one that has taken damage is no longer counted; call
// this before anything hits it.
int BattleTest::CountBosses() const {
  int n = 0;
  for (const Ref<Enemy>& enemy : enemies())
    if (enemy && enemy->Hp == kBossHp) ++n;
  return n;
}
