#pragma once
// LevelStart: lets a run begin at a later level, as if the level before it had
// just been won. Once the battle director is up (and before the play button is
// pressed) it sets the director's level to the one before and its environment
// index to the one that level used; the play button then builds the wanted
// level's environment, bastion and squad exactly as the win panel's next
// button would. Gold and the random sequence start as in a fresh run.
//
// Level 1 changes nothing. The play button must be pressed once the squad
// stands (the autoplay waits for that), since the next-level flow builds a new
// environment only for a squad that exists.

class Runtime;

class LevelStart {
 public:
  LevelStart(Runtime& runtime, int level);
  ~LevelStart();
  LevelStart(const LevelStart&) = delete;
  LevelStart& operator=(const LevelStart&) = delete;

  [[nodiscard]] bool done() const { return done_; }

 private:
  void Prepare();

  Runtime& runtime_;
  int level_;
  int hook_ = 0;
  bool done_ = false;
};
