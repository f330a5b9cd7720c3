#pragma once
// SandGrooveManager: deals sand bags to the grooves below it in turn until
// every groove holds mSandBaglayerCount bags. Init collects the grooves (on its
// object and its active descendants, in hierarchy order) and the capacity;
// AddSandBag places one bag on the front groove and moves that groove to the
// back, so with grooves A, B, C bags go A, B, C, A, ... A full manager refuses
// a bag with (false, nullptr) and changes nothing. Bodies entering its
// trigger volume have no effect.

#include <utility>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class Player;
class SandBag;
class SandGroove;

class SandGrooveManager : public Behaviour {
 public:
  int mSandBaglayerCount = 0;  // layers of bags per groove
  std::vector<Ref<SandGroove>> mSandGrooves;  // the front receives the next bag
  Ref<Player> mPlayer;  // on the scene object "Race_01"
  int mCanContainSandBagCount = 0;

  void Init();
  std::pair<bool, SandGroove*> AddSandBag(SandBag& sandBag);
};
