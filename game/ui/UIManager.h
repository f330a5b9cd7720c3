#pragma once
// UIManager: a timing challenge. Every 3 seconds the click button appears and
// a fill bar starts to run; pressing the button while the bar runs succeeds,
// a full bar (or a press at the wrong moment) fails: the lose interface is
// shown and GameManager::isFall is set.

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class Image;

class UIManager : public Behaviour {
 public:
  Ref<GameObject> LoseUI;
  Ref<GameObject> clickButton;
  Ref<Image> imageTime;
  float Speed = 1;  // fill per second
  float timeA = 0;  // seconds since the button last appeared
  bool timeGo = false;
  bool clickIsRight = false;
  float a = 0;  // current fill

  // The click button's press.
  void ClickButton();

  void Start() override;
  void Update() override;

 private:
  void GameOver();
  void ShowButton(bool shown);
};
