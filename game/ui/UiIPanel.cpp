#include "game/ui/UiIPanel.h"

#include <algorithm>
#include <charconv>
#include <numeric>
#include <string>

#include "game/battle/EnemyType.h"
#include "game/battle/PlayerManager.h"
#include "game/ui/CameraFollow.h"
#include "game/ui/UIEventListener.h"
#include "game/units/EnemyManager.h"
#include "game/units/WarriorManager.h"
#include "platform/camera/Camera.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Time.h"
#include "platform/math/Random.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/Text.h"

PLATFORM_COMPONENT(UiIPanel, Behaviour, FIELD(LevelShow), FIELD(Gold), FIELD(BuffPanel), FIELD(GamePanel),
                   FIELD(play_btn), FIELD(KillBar), FIELD(mask), FIELD(winPanel), FIELD(losePanel),
                   FIELD(goldeffects), FIELD(effectsList), FIELD(mCanvas), FIELD(mUICamera), FIELD(mCount))

namespace {

constexpr int kBuffChoices = 3;
constexpr float kCountUpSeconds = 0.5f;
constexpr float kEffectSeconds = 0.6f;
constexpr float kCountLabelRise = 30;  // canvas units above the spawn point

int SavedGold() { return PlayerManager::_Instantiate ? PlayerManager::_Instantiate->PlayerData.gold : 0; }

void ShowNumber(const Ref<Text>& label, int value) {
  if (label) label->text = std::to_string(value);
}

// The label's number; 0 when it shows none.
int ParseNumber(const std::string& text) {
  int value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

void SetActive(const Ref<GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

// Wires a click of target to action, for as long as the panel exists.
template <class Action>
void OnClick(GameObject* target, const Ref<UiIPanel>& panel, Action action) {
  if (target == nullptr) return;
  UIEventListener::GET(*target).OnClick += [panel, action](GameObject&) {
    if (panel) action(*panel);
  };
}

GameObject* ChildOf(const Ref<GameObject>& parent, std::string_view name) {
  if (!parent) return nullptr;
  Transform* child = parent->transform().Find(name);
  return child ? &child->gameObject() : nullptr;
}

}  // namespace

void UiIPanel::Start() {
  ShowNumber(Gold, SavedGold());
  if (KillBar) KillBar->fillAmount = 0;
  if (LevelShow) LevelShow->text = "Level 1";
  AddEvent();
}

void UiIPanel::ResetShow() {
  if (LevelShow && PlayerManager::_Instantiate)
    LevelShow->text = "Level " + std::to_string(PlayerManager::_Instantiate->Level);
}

// EnemyCount counts a boss batch's entries as written, while such a batch
// spawns one enemy per entry, and it knows nothing of what the gates add; a
// bar on it would start full after a won level or fill long before the end.
void UiIPanel::StartKillbar() {
  PlayerManager* director = PlayerManager::_Instantiate.Get();
  if (director == nullptr) return;
  killbarWaves_ = director->EnemyCount;
  if (director->levelData()) {
    killbarWaves_ = 0;
    for (const PlayerManager::batch& b : director->levelData()->batchData)
      killbarWaves_ += b.boss != -1 ? int(b.waves.size()) : std::accumulate(b.waves.begin(), b.waves.end(), 0);
  }
  killbarGateBase_ = director->EnemyManager_ ? director->EnemyManager_->gateSpawned : 0;
  if (KillBar) KillBar->fillAmount = 0;
}

int UiIPanel::KillbarTotal() const {
  const PlayerManager* director = PlayerManager::_Instantiate.Get();
  if (director == nullptr) return 0;
  if (killbarWaves_ < 0) return director->EnemyCount;
  const int added = director->EnemyManager_ ? director->EnemyManager_->gateSpawned - killbarGateBase_ : 0;
  return killbarWaves_ + added;
}

void UiIPanel::ResetKillbar(int killcount) {
  if (!KillBar || !PlayerManager::_Instantiate) return;
  const int total = KillbarTotal();
  // A level without enemies has nothing to fill; 0 / 0 would be NaN.
  KillBar->fillAmount =
      total > 0 ? std::min(1.0f, float(killcount) / float(total)) : (killcount > 0 ? 1.0f : 0.0f);
}

void UiIPanel::Gameover(bool isvictory) {
  SetActive(winPanel, isvictory);
  SetActive(losePanel, !isvictory);
}

void UiIPanel::ActiveEffects(GameObject& enemy) { StartRoutine(GoldEffects(Ref<GameObject>(enemy))); }

void UiIPanel::SetCountPos() {
  const int r = Random::Range(-1, 1);
  EnemyManager::mStartPos = Vector3(float(r), 0.006f, 17);
  Camera* camera = Camera::main();
  if (camera == nullptr || !mCanvas || !mCount) return;
  // A level change calls this before the camera is put back in its opening
  // pose: place the label as that pose will show it.
  CameraFollow* follow = camera->GetComponent<CameraFollow>();
  if (follow == nullptr) {
    PlaceCountLabel(*camera);
    return;
  }
  Transform& view = camera->transform();
  const Vector3 position = view.position();
  const Quaternion rotation = view.rotation();
  view.SetPositionAndRotation(follow->mOriginPos, Quaternion::Euler(follow->mOriginRotation));
  PlaceCountLabel(*camera);
  view.SetPositionAndRotation(position, rotation);
}

// The label follows the point on screen: the camera that placed it at a level
// change may still stand where the last battle left it, and it glides later.
void UiIPanel::LateUpdate() {
  if (const Camera* camera = Camera::main(); camera && mCount && mCount->gameObject().activeInHierarchy())
    PlaceCountLabel(*camera);
}

void UiIPanel::PlaceCountLabel(const Camera& camera) {
  if (!mCanvas || !mCount) return;
  const Vector3 screen = camera.WorldToScreenPoint(EnemyManager::mStartPos);
  Vector2 local;
  if (RectTransformUtility::ScreenPointToLocalPointInRectangle(mCanvas->rectTransform(), Vector2(screen.x, screen.y),
                                                               mUICamera.Get(), local))
    mCount->SetAnchoredPosition(local + Vector2(0, kCountLabelRise));
}

GameObject* UiIPanel::Choices() const { return ChildOf(BuffPanel, "Con"); }

void UiIPanel::OpenBuffPanel() {
  SetActive(GamePanel, false);
  Time::timeScale = 0;
  if (GameObject* choices = Choices()) {
    for (int i = 0; i < kBuffChoices && i < choices->transform().childCount(); ++i) {
      Transform* description = choices->transform().GetChild(i)->Find("Des");
      if (Text* label = description ? description->gameObject().GetComponent<Text>() : nullptr) label->text = "";
    }
  }
  SetActive(BuffPanel, true);
}

void UiIPanel::BuffOnClick(int index) {
  SetActive(GamePanel, true);
  Time::timeScale = 1;
  if (PlayerManager::_Instantiate && PlayerManager::_Instantiate->WarriorManager_) {
    auto& squad = *PlayerManager::_Instantiate->WarriorManager_;
    using MyEnemy::EnemyType;
    if (index == 1) squad.Respondhealth(0);
    else if (index == 0) squad.CreationWarrior(EnemyType::Player_ArtilleryCorps, 0);
    else squad.CreationWarrior(EnemyType::Player_shield, 0);
  }
  SetActive(BuffPanel, false);
}

void UiIPanel::Replay() {
  if (PlayerManager::_Instantiate) PlayerManager::_Instantiate->ResetCuttlevel();
}

void UiIPanel::AddEvent() {
  const Ref<UiIPanel> self(this);
  if (GameObject* choices = Choices()) {
    for (int i = 0; i < choices->transform().childCount(); ++i)
      OnClick(&choices->transform().GetChild(i)->gameObject(), self, [i](UiIPanel& panel) { panel.BuffOnClick(i); });
  }
  OnClick(play_btn.Get(), self, [](UiIPanel& panel) {
    if (Transform* startPanel = panel.play_btn ? panel.play_btn->transform().parent() : nullptr)
      startPanel->gameObject().SetActive(false);
    if (PlayerManager::_Instantiate) PlayerManager::_Instantiate->NextLevel(true, true);
  });
  OnClick(ChildOf(winPanel, "Button_Next"), self, [](UiIPanel& panel) {
    SetActive(panel.winPanel, false);
    if (PlayerManager::_Instantiate) PlayerManager::_Instantiate->NextLevel(true, true);
  });
  OnClick(ChildOf(losePanel, "Button_Next"), self, [](UiIPanel& panel) {
    SetActive(panel.losePanel, false);
    if (PlayerManager::_Instantiate) PlayerManager::_Instantiate->ResetCuttlevel();
  });
}

void UiIPanel::StartCountUp() {
  if (!Gold) return;
  const Ref<Text> label = Gold;
  // On unscaled time: the last kill of a level stops the game's clock at
  // once, and a count-up on game time would stand short of the total.
  Tween::Int(ParseNumber(Gold->text), SavedGold(), kCountUpSeconds, [label](int value) { ShowNumber(label, value); })
      .SetUpdate(true)
      .SetTarget(*Gold)
      .OnComplete([label] { ShowNumber(label, SavedGold()); });
}

Routine UiIPanel::GoldEffects(Ref<GameObject> CreterPos) {
  Ref<GameObject> effect;
  // An idle effect destroyed meanwhile (by a scene change) is dropped, not reused.
  while (!effect && !effectsList.empty()) {
    effect = effectsList.front();
    effectsList.erase(effectsList.begin());
  }
  if (!effect && goldeffects) effect = &Instantiate(*goldeffects);
  if (effect && CreterPos) effect->transform().SetPosition(CreterPos->transform().position());
  StartCountUp();
  SetActive(effect, true);
  co_await WaitForSeconds{kEffectSeconds};
  if (!effect) co_return;
  effect->SetActive(false);
  effectsList.push_back(effect);
}
