/*
 * Supplies the battle and the trigger volumes that the gate and trap tests share. The constructor
 * writes the unit assets first, because the level that StartWave loads draws its enemies and
 * warriors from them. A test then starts a wave, adds volumes, and moves units into them, and the
 * effects come from the physics steps of the following frames.
 */
#include "tests/game/props/PropsFixture.h"

#include "platform/core/LayerMask.h"
#include "platform/physics/BoxCollider.h"

namespace {

// The data text is pasted as raw JSON members after the component's class and a comma, so it must
// not be empty or end in a comma. Nothing is escaped.
std::string BodyUnit(const std::string& name, const std::string& tag, const std::string& component,
                     const std::string& data) {
  return R"({"name": ")" + name + R"(", "tag": ")" + tag + R"(", "layer": 9, "components": [{"class": "Animator"},
    {"class": "CapsuleCollider", "center": [0, 1, 0], "radius": 0.5, "height": 2},
    {"class": "Rigidbody", "useGravity": false, "isKinematic": true},
    {"class": ")" + component + "\", " + data + R"(}], "children": [{"name": "Hp", "position": [0, 2, 0]}]})";
}

}  // namespace

PropsTest::PropsTest() {
  WriteAsset("units/Enemy0.object.json",
             BodyUnit("Enemy0", "Enemy", "Enemy",
                      R"("EnemyData": {"Hp": 20, "Atk": 5, "AttackDir": 1.5, "AtkTime": 1, "Reward": 10})"));
  WriteAsset("units/Player_00.object.json",
             BodyUnit("Player_00", "Player", "Player", R"("Warrior": {"Hp": 100, "Atk": 10, "AttackDir": 2, "AtkTime": 1})"));
}

void PropsTest::StartWave(int count, int players) {
  LoadBattle({LevelJson(1, players, {Waves({count})})});
  // With no warriors there is no squad to wait for.
  if (players > 0) WaitForSquad();
  StartLevel();
}

GameObject& PropsTest::TriggerBox(const std::string& name, Vector3 at) {
  GameObject& box = GameObject::Create(name);
  box.SetLayer(LayerMask::kIgnoreRaycast);
  box.transform().SetPosition(at);
  auto& volume = box.AddComponent<BoxCollider>();
  volume.isTrigger = true;
  volume.size = {4, 2, 1};
  // Raised by half its height of 2, so the box spans y from 0 to 2 above the object's position.
  volume.center = {0, 1, 0};
  return box;
}

Door& PropsTest::Gate(Door::DoorType type, float count, Vector3 at) {
  Door& door = TriggerBox("Gate", at).AddComponent<Door>();
  door.mDoorType = type;
  door.mCount = count;
  return door;
}

void PropsTest::MoveInto(Component& unit, const GameObject& volume) {
  unit.transform().SetPosition(volume.transform().position());
  runtime->RunFrames(3);
}

void PropsTest::Toughen(Enemy& enemy, float hp) { enemy.Hp = enemy.CurrHp = hp; }

int PropsTest::CountMarked() const {
  int marked = 0;
  // A Ref in the list may be empty, so it is tested before its enemy is read.
  for (const Ref<Enemy>& enemy : enemies())
    if (enemy && enemy->mTriggerDoor) ++marked;
  return marked;
}
