#pragma once
// SandBagDemo: drives the sand-bag scene. From its first frame it throws a bag
// from the pool of EffectControl every mInterval seconds from mThrowFrom's
// position onto the grooves of mManager, each bag landing on the top of its
// groove's pile, until the manager refuses a bag because every groove is full.

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class SandGrooveManager;

class SandBagDemo : public Behaviour {
 public:
  Ref<SandGrooveManager> mManager;
  Ref<GameObject> mThrowFrom;
  float mInterval = 0.25f;  // game seconds between throws
  int mThrown = 0;
  bool mDone = false;  // throwing is over: the grooves are full, or there is no pool

  void Start() override;
  void Update() override;

 private:
  void Throw();
  float mWait = 0;
};
