/*
 * Runs a repeating timed prompt. Update adds up game time, shows the button every kButtonInterval
 * seconds and advances the fill; ClickButton and a full bar both end the round and reset the same
 * fields, with clickIsRight deciding what a press means.
 */
#include "game/ui/UIManager.h"

#include "game/battle/GameManager.h"
#include "game/ui/UIEventListener.h"
#include "platform/console/Console.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"

PLATFORM_COMPONENT(UIManager, Behaviour, FIELD(LoseUI), FIELD(clickButton), FIELD(imageTime), FIELD(Speed),
                   FIELD(timeA), FIELD(timeGo), FIELD(clickIsRight), FIELD(a))

namespace {

constexpr float kButtonInterval = 3;

}  // namespace

// Scene files cannot bind a method to a press, so the button is wired here.
void UIManager::Start() {
  if (!clickButton) return;
  // The handler holds a Ref and tests it, so a press after this component is gone does nothing.
  UIEventListener::GET(*clickButton).OnClick += [self = Ref<UIManager>(this)](GameObject&) {
    if (self) self->ClickButton();
  };
}

void UIManager::Update() {
  timeA += Time::deltaTime;
  if (timeA >= kButtonInterval) {
    ShowButton(true);
    timeA = 0;
    // Between appearances timeGo alone decides whether the fill goes on.
    timeGo = true;
  } else if (!timeGo) {
    return;
  }
  a += Time::deltaTime * Speed;
  if (imageTime) imageTime->fillAmount = a;
  if (a >= 0 && a <= 1) clickIsRight = true;
  // At exactly 1 both tests match and this later one wins, so a full bar is a failure.
  if (a >= 1) {
    clickIsRight = false;
    ShowButton(false);
    GameOver();
    a = 0;
    timeGo = false;
  }
}

void UIManager::ClickButton() {
  if (clickIsRight) Console::Info("胜利继续！");
  else GameOver();
  a = 0;
  timeGo = false;
  ShowButton(false);
  clickIsRight = false;
}

void UIManager::GameOver() {
  Console::Error("失败！");
  if (LoseUI) LoseUI->SetActive(true);
  GameManager::isFall = true;
}

void UIManager::ShowButton(bool shown) {
  if (clickButton) clickButton->SetActive(shown);
}
