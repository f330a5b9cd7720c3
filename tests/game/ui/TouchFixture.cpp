/*
 * Builds the field for the path-drawing tests in code and turns world points into pointer input.
 * PointAt projects a point through the camera and passes it to PointAtScreen, which injects it and
 * runs one frame, so the code under test has to find the world point again from the screen. The
 * static director reference is shared with the game code: the constructor sets it and the
 * destructor clears it.
 */
#include "tests/game/ui/TouchFixture.h"

#include "game/units/Player.h"
#include "game/units/WarriorManager.h"
#include "platform/core/AssetDatabase.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"

namespace {

GameObject& Box(const char* name, int layer, const Vector3& position, const Vector3& size) {
  GameObject& object = GameObject::Create(name);
  object.SetLayer(layer);
  object.transform().SetPosition(position);
  object.AddComponent<BoxCollider>().size = size;
  return object;
}

}  // namespace

TouchFixture::TouchFixture() {
  GameObject& view = GameObject::Create("Main Camera");
  view.SetTag("MainCamera");
  view.transform().SetPosition({0, 40, -10});
  view.transform().LookAt(Vector3{0, 0, 5});
  camera = &view.AddComponent<Camera>();

  // A centre at -0.5 and a height of 1 put the top at y = 0. The ground spans x from -20 to 20 and
  // z from -25 to 35.
  Box("Ground", 0, {0, -0.5f, 5}, {40, 1, 60});
  Box("Obstacle", 8, kObstacle, {2, 1, 2});
  GameObject& unit = GameObject::Create("Unit");
  unit.SetLayer(9);
  unit.transform().SetPosition(kUnit);
  unit.AddComponent<SphereCollider>();

  bastion = &GameObject::Create("Bastion");
  bastion->transform().SetPosition({0, 0, -8});
  GameObject& holder = GameObject::Create("Director");
  // Switched off before the director is added, since a component added to an active object would
  // be woken.
  holder.SetActive(false);
  director = &holder.AddComponent<PlayerManager>();
  director->Bastion = bastion;
  director->WarriorManager_ = std::make_unique<WarriorManager>();
  PlayerManager::_Instantiate = director;

  WriteAsset("ui/Marker.object.json", R"({"name": "Marker"})");
  marker = dynamic_cast<GameObject*>(AssetDatabase::Load("ui/Marker.object.json"));
  runtime->Step();
}

// The static reference would otherwise outlast the director it points to.
TouchFixture::~TouchFixture() { PlayerManager::_Instantiate = nullptr; }

void TouchFixture::SetSquad(int n) {
  auto& players = director->WarriorManager_->players;
  players.clear();
  for (int i = 0; i < n; ++i) {
    GameObject& warrior = GameObject::Create("Warrior");
    // Has to come before Player is added, for the same reason as with the director.
    warrior.SetActive(false);
    // Sets the warriors in a row one unit apart: three stand at x = -2, -1 and 0.
    warrior.transform().SetPosition({float(i) - 2, 0, -4});
    players.emplace_back(warrior.AddComponent<Player>());
  }
}

Vector2 TouchFixture::ScreenOf(const Vector3& world) const {
  const Vector3 screen = camera->WorldToScreenPoint(world);
  return {screen.x, screen.y};
}

void TouchFixture::PointAtScreen(const Vector2& screen, bool down) {
  Input::InjectPointer(screen, down);
  runtime->Step();
}

void TouchFixture::PointAt(const Vector3& world, bool down) { PointAtScreen(ScreenOf(world), down); }

std::vector<Vector3> TouchFixture::Positions(const std::vector<Ref<GameObject>>& markers) {
  std::vector<Vector3> out;
  // A destroyed marker still takes its place in the list, at a point far off the field, so the
  // others keep their index.
  for (const auto& m : markers) out.push_back(m ? m->transform().position() : Vector3(-999, -999, -999));
  return out;
}
