/*
 * Plays levels by stepping the runtime itself and injecting pointer input between frames. Run
 * chains the steps: PressPlay, then DrawPath and PlayToEnd for each level, with PressNext between
 * levels. They rest on WaitUntil, which runs frames until a condition holds, and on Pointer, which
 * runs one frame per pointer state. Scene objects may go away in any of these frames, so the steps
 * keep Refs across waits. A step that fails leaves its message in error_, and Run stops there.
 */
#include "game/app/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/battle/PlayerManager.h"
#include "game/ui/TouchMove.h"
#include "game/ui/UiIPanel.h"
#include "game/units/EnemyManager.h"
#include "game/units/WarriorManager.h"
#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

namespace {

constexpr float kStepWait = 30;         // game seconds any one screen may take to get ready
constexpr float kPathStart = 3;         // first point, this far from the bastion toward the start point
constexpr float kPathKeepAway = 3;      // the path ends this far before the start point
constexpr float kDragStep = 0.25f;      // world units the finger moves per frame
constexpr float kDragSpacingSlack = 1;  // a little past the last marker, so it is placed

// Whether t is ancestor's own transform or lies below it.
bool IsWithin(const Transform& t, const GameObject& ancestor) {
  // The walk goes up through the parents, so a hit on a button's label counts as a hit on the
  // button.
  for (const Transform* at = &t; at != nullptr; at = at->parent())
    if (&at->gameObject() == &ancestor) return true;
  return false;
}

// The middle of an interface element on screen (an overlay canvas's world
// units are screen pixels).
Vector2 CentreOnScreen(GameObject& element) {
  auto* rect = dynamic_cast<RectTransform*>(&element.transform());
  if (rect == nullptr) return {};
  const auto corners = rect->GetWorldCorners();
  return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
}

bool OnScreen(Vector2 p) {
  return p.x >= 0 && p.y >= 0 && p.x < float(Screen::width()) && p.y < float(Screen::height());
}

GameObject* NextButtonOf(const Ref<GameObject>& panel) {
  Transform* button = panel ? panel->transform().Find("Button_Next") : nullptr;
  return button ? &button->gameObject() : nullptr;
}

}  // namespace

Autoplay::Autoplay(Runtime& runtime, PathStrategy path) : runtime_(runtime), path_(path), watch_(runtime) {}

// Returns false so that a step can return it directly or chain it after ||. A later failure
// replaces the message; success does not clear it.
bool Autoplay::Fail(std::string message) {
  error_ = std::move(message);
  return false;
}

PlayerManager* Autoplay::Director() { return PlayerManager::_Instantiate.Get(); }

bool Autoplay::WaitUntil(const std::function<bool()>& done, float seconds, const std::string& what) {
  // Rounded up, so the frames cover at least the time asked: 1 second at a step of 0.4 gives 3
  // frames, not 2.
  const int frames = int(std::ceil(seconds / runtime_.options().fixedStep));
  for (int frame = 0; frame < frames; ++frame) {
    // Tested before stepping, so a condition that already holds costs no frame, and before the
    // quit test, so one met in the quitting frame still counts.
    if (done()) return true;
    if (runtime_.quitRequested()) return Fail("autoplay: the game quit while waiting for " + what);
    runtime_.Step();
  }
  return done() || Fail("autoplay: gave up waiting for " + what + " after " + std::to_string(int(seconds)) + " s");
}

void Autoplay::Pointer(Vector2 screen, bool down) {
  Input::InjectPointer(screen, down);
  runtime_.Step();
}

// Only the first hit counts, so anything in front of the element makes this false even if the
// element is hit further back. Without an event system the answer is false, and a waiting caller
// runs out of time.
bool Autoplay::IsTopmostAt(const GameObject& element, Vector2 screen) const {
  const EventSystem* events = EventSystem::current();
  if (events == nullptr) return false;
  const std::vector<RaycastResult> hits = events->RaycastAll(screen);
  return !hits.empty() && hits.front().gameObject && IsWithin(hits.front().gameObject->transform(), element);
}

bool Autoplay::Tap(GameObject& element, const std::string& what) {
  // The wait below runs frames in which the element may be destroyed, so it is held by Ref and
  // tested each time.
  const Ref<GameObject> target(element);
  if (!WaitUntil([&] { return target && target->activeInHierarchy() && IsTopmostAt(*target, CentreOnScreen(*target)); },
                 kStepWait, what + " to be tappable"))
    return false;
  // Worked out again, as the element may have moved during the wait. Press and release share the
  // point, so the tap does not become a drag.
  const Vector2 centre = CentreOnScreen(*target);
  Pointer(centre, true);
  Pointer(centre, false);
  return true;
}

bool Autoplay::PressPlay() {
  PlayerManager* director = Director();
  if (director == nullptr || !director->UiIPanel || !director->UiIPanel->play_btn)
    return Fail("autoplay: the scene has no battle director with a play button");
  // A run that starts at a later level needs the squad standing when play is
  // pressed (see LevelStart); a person waits for it too.
  const Ref<PlayerManager> self(director);
  if (!WaitUntil([&] { return self && int(self->WarriorManager_->players.size()) >= self->playerDogfaceCount; },
                 kStepWait, "the squad to stand ready"))
    return false;
  if (!self || !Tap(*self->UiIPanel->play_btn, "the play button")) return false;
  // The tap's own two frames must have raised Level; a tap without effect is reported here.
  return (self && self->Level >= 1) || Fail("autoplay: the play button did not start a level");
}

bool Autoplay::DrawPath() {
  PlayerManager* director = Director();
  if (director == nullptr || !director->mTouchMove || !director->Bastion || !director->WarriorManager_)
    return Fail("autoplay: the scene has no touch input, bastion or squad");
  const Ref<TouchMove> touch = director->mTouchMove;
  const Ref<PlayerManager> self(director);
  // The squad stands and the input is unlocked once the creation routine ends.
  if (!WaitUntil([&] {
        return self && touch && !touch->HasSet &&
               int(self->WarriorManager_->players.size()) >= self->playerDogfaceCount;
      }, kStepWait, "the squad to stand ready"))
    return false;
  const Vector3 bastion = self->Bastion->transform().position();
  Vector3 route = EnemyManager::mStartPos - bastion;
  route.y = 0;
  const float length = route.magnitude();
  const Vector3 along = Vector3::Normalize(route);
  // A quarter turn of along on the ground: for a route along (0, 0, 1) this is (1, 0, 0).
  const Vector3 right(along.z, 0, -along.x);
  const int squad = int(self->WarriorManager_->players.size());
  // Long enough for one marker per player at a spacing of touch->dir, but kept short of the start
  // point. Ten players at a spacing of 1 on a route of 40 give min(37, 3 + 9 + 1) = 13; on a route
  // of 12 the end is 9.
  const float end = std::min(length - kPathKeepAway, kPathStart + touch->dir * float(squad - 1) + kDragSpacingSlack);
  const Camera* camera = Camera::main();
  // A route of 6 units or less always ends here, as both margins take 3 units of it.
  if (camera == nullptr || end <= kPathStart) return Fail("autoplay: no room to draw a path on this field");
  auto screenAt = [&](Vector2 p) {
    const Vector3 s = camera->WorldToScreenPoint(Vector3(bastion.x, 0, bastion.z) + along * p.x + right * p.y);
    return Vector2(s.x, s.y);
  };
  std::vector<Vector2> drag;
  for (const Vector2 p : path_.Samples({kPathStart, end, length}, kDragStep, self->Level)) {
    const Vector2 screen = screenAt(p);
    // Points are dropped one by one, so a path that leaves the screen and comes back becomes a
    // drag that jumps the gap.
    if (OnScreen(screen)) drag.push_back(screen);
  }
  if (drag.empty()) return Fail("autoplay: the " + std::string(path_.name()) + " path lies off the screen");
  if (!WaitUntil([&] { return IsTopmostAt(touch->gameObject(), drag.front()); }, kStepWait,
                 "the field to take the drag"))
    return false;
  // One frame per point: a straight path from 3 to 13 has 41 points at steps of 0.25, so 41 frames
  // down and one for the release.
  for (const Vector2 screen : drag) Pointer(screen, true);
  Pointer(drag.back(), false);
  return touch->HasSet || Fail("autoplay: the drawn path placed no marker");
}

std::optional<Autoplay::LevelResult> Autoplay::PlayToEnd() {
  PlayerManager* director = Director();
  if (director == nullptr || !director->UiIPanel) {
    Fail("autoplay: the scene has no battle director with panels");
    return std::nullopt;
  }
  const Ref<PlayerManager> self(director);
  std::optional<LevelResult> result;
  // Also true once the director or its panel object is gone, so that a lost scene does not wait
  // out the time limit. The result is kept here because TakeResult gives it out once and WaitUntil
  // may ask again.
  auto ended = [&] {
    if (!result) result = watch_.TakeResult();
    return result || !self || !self->UiIPanel;
  };
  if (!WaitUntil(ended, kLevelTimeLimit, "level " + std::to_string(director->Level) + " to end")) return std::nullopt;
  if (!result) Fail("autoplay: the battle director went away");
  return result;
}

bool Autoplay::PressNext() {
  PlayerManager* director = Director();
  if (director == nullptr || !director->UiIPanel) return Fail("autoplay: the scene has no battle director with panels");
  const UiIPanel& panel = *director->UiIPanel;
  // Without an active win panel the lose panel is taken; whether it really shows is left to Tap,
  // which waits for its button to be active.
  const bool won = panel.winPanel && panel.winPanel->activeSelf();
  GameObject* next = NextButtonOf(won ? panel.winPanel : panel.losePanel);
  if (next == nullptr) return Fail("autoplay: the shown panel has no \"Button_Next\"");
  return Tap(*next, "\"Button_Next\"");
}

bool Autoplay::Run(int levels, const std::function<void(const LevelResult&)>& onLevel) {
  if (!PressPlay()) return false;
  for (int played = 0; played < levels; ++played) {
    // No press follows the last level, so its end panel is still up when Run returns. With levels
    // at 0 only the play button is pressed.
    if (played > 0 && !PressNext()) return false;
    if (!DrawPath()) return false;
    const std::optional<LevelResult> result = PlayToEnd();
    if (!result) return false;
    onLevel(*result);
  }
  return true;
}

std::string Autoplay::FormatRow(const LevelResult& result) {
  char line[128];
  std::snprintf(line, sizeof line, "row %d,%s,%.2f,%d,%d,%d,%d,%.1f", result.level, result.won ? "won" : "lost",
                double(result.seconds), result.kills, result.gold, result.gateAdded, result.gateRemoved,
                double(result.hp));
  return line;
}
