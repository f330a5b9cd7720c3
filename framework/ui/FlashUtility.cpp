#include "framework/ui/FlashUtility.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/MeshRenderer.h"

PLATFORM_COMPONENT(FlashUtility, Behaviour, FIELD(enableFlash), FIELD(flashTime), FIELD(isAdd))

namespace {

constexpr float kStep = 0.1f;
constexpr float kDarkest = 0.5f;

// Every channel, alpha included, moves by the same amount.
Color Shift(Color c, float by) { return {c.r + by, c.g + by, c.b + by, c.a + by}; }

}  // namespace

void FlashUtility::Flash(float time) {
  enableFlash = true;
  isAdd = false;
  flashTime = time;
}

void FlashUtility::Awake() {
  Renderer.clear();
  for (MeshRenderer* renderer : gameObject().GetComponentsInChildren<MeshRenderer>(true))
    Renderer.emplace_back(renderer);
}

void FlashUtility::Update() {
  if (!enableFlash) return;
  flashTime -= Time::deltaTime;
  Step();
  if (flashTime <= 0) ResetToWhite();
}

// The direction is shared: a turn made at one renderer already applies to the
// renderers after it in the same frame.
void FlashUtility::Step() {
  for (const Ref<MeshRenderer>& renderer : Renderer) {
    if (!renderer) continue;
    Color c = renderer->color;
    if (isAdd) {
      c = Shift(c, kStep);
      if (c.r >= 1) {
        c = Color::white;
        isAdd = false;
      }
    } else {
      c = Shift(c, -kStep);
      if (c.r <= kDarkest) {
        c = Color{kDarkest, kDarkest, kDarkest, 1};
        isAdd = true;
      }
    }
    renderer->color = c;
  }
}

void FlashUtility::ResetToWhite() {
  for (const Ref<MeshRenderer>& renderer : Renderer)
    if (renderer) renderer->color = Color::white;
  isAdd = true;
  enableFlash = false;
}
