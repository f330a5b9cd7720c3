#include "game/app/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/battle/PlayerManager.h"
#include "game/props/Door.h"
#include "game/ui/TouchMove.h"
#include "game/ui/UiIPanel.h"
#include "game/units/EnemyManager.h"
#include "game/units/WarriorManager.h"
#include "platform/camera/Camera.h"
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

GameObject* NextButtonOf(const Ref<GameObject>& panel) {
  Transform* button = panel ? panel->transform().Find("Button_Next") : nullptr;
  return button ? &button->gameObject() : nullptr;
}

}  // namespace

Autoplay::Autoplay(Runtime& runtime) : runtime_(runtime) {}

bool Autoplay::Fail(std::string message) {
  error_ = std::move(message);
  return false;
}

PlayerManager* Autoplay::Director() { return PlayerManager::_Instantiate.Get(); }

bool Autoplay::WaitUntil(const std::function<bool()>& done, float seconds, const std::string& what) {
  const int frames = int(std::ceil(seconds / runtime_.options().fixedStep));
  for (int frame = 0; frame < frames; ++frame) {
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

bool Autoplay::IsTopmostAt(const GameObject& element, Vector2 screen) const {
  const EventSystem* events = EventSystem::current();
  if (events == nullptr) return false;
  const std::vector<RaycastResult> hits = events->RaycastAll(screen);
  return !hits.empty() && hits.front().gameObject && IsWithin(hits.front().gameObject->transform(), element);
}

bool Autoplay::Tap(GameObject& element, const std::string& what) {
  const Ref<GameObject> target(element);
  if (!WaitUntil([&] { return target && target->activeInHierarchy() && IsTopmostAt(*target, CentreOnScreen(*target)); },
                 kStepWait, what + " to be tappable"))
    return false;
  const Vector2 centre = CentreOnScreen(*target);
  Pointer(centre, true);
  Pointer(centre, false);
  return true;
}

bool Autoplay::PressPlay() {
  PlayerManager* director = Director();
  if (director == nullptr || !director->UiIPanel || !director->UiIPanel->play_btn)
    return Fail("autoplay: the scene has no battle director with a play button");
  if (!Tap(*director->UiIPanel->play_btn, "the play button")) return false;
  MarkLevelStart();
  return director->Level >= 1 || Fail("autoplay: the play button did not start level 1");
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
  const int squad = int(self->WarriorManager_->players.size());
  const float end = std::min(length - kPathKeepAway, kPathStart + touch->dir * float(squad - 1) + kDragSpacingSlack);
  const Camera* camera = Camera::main();
  if (camera == nullptr || end <= kPathStart) return Fail("autoplay: no room to draw a path on this field");
  auto screenAt = [&](float distance) {
    const Vector3 s = camera->WorldToScreenPoint(Vector3(bastion.x, 0, bastion.z) + along * distance);
    return Vector2(s.x, s.y);
  };
  if (!WaitUntil([&] { return IsTopmostAt(touch->gameObject(), screenAt(kPathStart)); }, kStepWait,
                 "the field to take the drag"))
    return false;
  for (float at = kPathStart; at < end; at += kDragStep) Pointer(screenAt(at), true);
  Pointer(screenAt(end), true);
  Pointer(screenAt(end), false);
  return touch->HasSet || Fail("autoplay: the drawn path placed no marker");
}

void Autoplay::MarkLevelStart() {
  levelStart_ = runtime_.gameTime();
  gateAddedAtStart_ = Door::enemiesAdded;
  gateRemovedAtStart_ = Door::enemiesRemoved;
}

std::optional<Autoplay::LevelResult> Autoplay::PlayToEnd() {
  PlayerManager* director = Director();
  if (director == nullptr || !director->UiIPanel) {
    Fail("autoplay: the scene has no battle director with panels");
    return std::nullopt;
  }
  const Ref<UiIPanel> panel = director->UiIPanel;
  const Ref<PlayerManager> self(director);
  auto ended = [&] {
    return !self || !panel || (panel->winPanel && panel->winPanel->activeSelf()) ||
           (panel->losePanel && panel->losePanel->activeSelf());
  };
  if (!WaitUntil(ended, kLevelTimeLimit, "level " + std::to_string(director->Level) + " to end")) return std::nullopt;
  if (!self || !panel) {
    Fail("autoplay: the battle director went away");
    return std::nullopt;
  }
  LevelResult result;
  result.level = self->Level;
  result.won = panel->winPanel && panel->winPanel->activeSelf();
  result.seconds = float(runtime_.gameTime() - levelStart_);
  result.kills = self->EnemyManager_ ? self->EnemyManager_->killCount : 0;
  result.gold = self->PlayerData.gold;
  result.gateAdded = Door::enemiesAdded - gateAddedAtStart_;
  result.gateRemoved = Door::enemiesRemoved - gateRemovedAtStart_;
  return result;
}

bool Autoplay::PressNext() {
  PlayerManager* director = Director();
  if (director == nullptr || !director->UiIPanel) return Fail("autoplay: the scene has no battle director with panels");
  const UiIPanel& panel = *director->UiIPanel;
  const bool won = panel.winPanel && panel.winPanel->activeSelf();
  GameObject* next = NextButtonOf(won ? panel.winPanel : panel.losePanel);
  if (next == nullptr) return Fail("autoplay: the shown panel has no \"Button_Next\"");
  if (!Tap(*next, "\"Button_Next\"")) return false;
  MarkLevelStart();
  return true;
}

bool Autoplay::Run(int levels, const std::function<void(const LevelResult&)>& onLevel) {
  if (!PressPlay()) return false;
  for (int played = 0; played < levels; ++played) {
    if (played > 0 && !PressNext()) return false;
    if (!DrawPath()) return false;
    const std::optional<LevelResult> result = PlayToEnd();
    if (!result) return false;
    onLevel(*result);
  }
  return true;
}

std::string Autoplay::Format(const LevelResult& result) {
  char line[128];
  std::snprintf(line, sizeof line, "level %d: %s, %.1f s, %d kills, %d gold, gates +%d -%d", result.level,
                result.won ? "won" : "lost", double(result.seconds), result.kills, result.gold, result.gateAdded,
                result.gateRemoved);
  return line;
}
