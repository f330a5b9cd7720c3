/*
 * Turns a held pointer button into painting, in two stages that share ma, isClickColor and
 * mapCube. Update casts the ray and stores the MapCube of the object hit. PickColour fills ma and
 * unlocks painting; Paint uses mapCube unchecked, so it relies on the test in Update.
 */
#include "game/ui/Draw.h"

#include "game/props/MapCube.h"
#include "platform/animation/Animator.h"
#include "platform/camera/Camera.h"
#include "platform/console/Console.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/MeshRenderer.h"

PLATFORM_COMPONENT(Draw, Behaviour, FIELD(ma), FIELD(isClickColor))

namespace {

void Pop(GameObject& go) {
  if (Animator* animator = go.GetComponent<Animator>()) animator->SetTrigger("Big");
}

}  // namespace

// Our renderer has no debug lines; the console names what the ray hit.
void Draw::Update() {
  if (!Input::GetMouseButton(0)) return;
  Camera* camera = Camera::main();
  if (!camera) return;
  RaycastHit hit;
  if (!Physics::Raycast(camera->ScreenPointToRay(Input::mousePosition()), hit)) return;
  GameObject& go = *hit.gameObject();
  Console::Info("click object name is " + go.name());
  mapCube = go.GetComponent<MapCube>();
  // Picking needs the frame of the press, so sliding onto a swatch with the button held keeps the
  // colour.
  if (go.CompareTag("Color") && Input::GetMouseButtonDown(0)) PickColour(go);
  if (go.CompareTag("Player") && isClickColor && mapCube && !mapCube->_painted) Paint(go);
}

void Draw::PickColour(GameObject& swatch) {
  if (const MeshRenderer* renderer = swatch.GetComponent<MeshRenderer>()) ma = renderer->color;
  isClickColor = true;
  Pop(swatch);
}

void Draw::Paint(GameObject& cube) {
  if (MeshRenderer* renderer = cube.GetComponent<MeshRenderer>()) renderer->color = ma;
  mapCube->_cubeMaterial = ma;
  // Makes the test in Update fail for this cube from now on, so a resting pointer does not pop it
  // every frame.
  mapCube->_painted = true;
  Pop(cube);
}
