#pragma once
// UiIPanel: the battle screen's interface. The level caption, the gold count
// with its count-up, the kill bar, the start, win and lose panels with their
// buttons, the buff choice, the spawn label and the gold effects that spring
// up where enemies die. The battle director and the enemy registry call it.

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

class Camera;
class Canvas;
class Image;
class RectTransform;
class Text;

class UiIPanel : public Behaviour {
 public:
  Ref<Text> LevelShow;
  Ref<Text> Gold;
  Ref<GameObject> BuffPanel;  // child "Con" holds the choices, each with a "Des" label
  Ref<GameObject> GamePanel;
  Ref<GameObject> play_btn;  // its parent is the start panel
  Ref<Image> KillBar;
  Ref<Image> mask;  // full-screen fade, driven by the battle director
  Ref<GameObject> winPanel;   // child "Button_Next": the next level
  Ref<GameObject> losePanel;  // child "Button_Next": the same level again
  Ref<GameObject> goldeffects;               // template of the gold effect
  std::vector<Ref<GameObject>> effectsList;  // idle gold effects
  Ref<Canvas> mCanvas;
  Ref<Camera> mUICamera;
  Ref<RectTransform> mCount;  // the label over the enemies' spawn point

  // "Level N" for the director's level number.
  void ResetShow();
  // Empties the kill bar for a level that starts now; its total from here on
  // is the enemies the level's waves spawn plus those its gates add.
  void StartKillbar();
  // Kill bar = killcount / the level's enemy total (see StartKillbar).
  void ResetKillbar(int killcount);
  // Shows the win or the lose panel and hides the other.
  void Gameover(bool isvictory);
  // Runs the gold effect and the gold count-up for a dying enemy.
  void ActiveEffects(GameObject& enemy);
  // Picks the next spawn point and puts the spawn label over it.
  void SetCountPos();
  // Pauses the battle and shows the buff choice.
  void OpenBuffPanel();
  // Applies buff choice index, closes the choice and resumes the battle.
  void BuffOnClick(int index);
  // Plays the current level again.
  void Replay();
  // Wires the buttons; called once before the first frame.
  void AddEvent();

  void Start() override;
  // Keeps the spawn label over the spawn point as the camera moves.
  void LateUpdate() override;

 private:
  Routine GoldEffects(Ref<GameObject> CreterPos);
  [[nodiscard]] GameObject* Choices() const;
  void StartCountUp();
  void PlaceCountLabel(const Camera& camera);
  [[nodiscard]] int KillbarTotal() const;

  int killbarWaves_ = -1;     // enemies the level's waves spawn; -1 before the first level
  int killbarGateBase_ = 0;   // EnemyManager::gateSpawned when the level started
};
