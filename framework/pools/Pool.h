#pragma once
// A named pool of clones of one template, on its own inactive scene object, so
// every idle clone under it is inactive too.
//
// Spawn hands out the oldest idle clone (or a new one) detached to the scene
// root; Unspawn takes it back under the pool, or destroys it when more than
// maxSize clones are idle already (so at most maxSize + 1 stay idle). Clones
// out in the scene are not counted. Giving back a clone that is idle already is
// refused with an error naming it (an assertion in debug builds). Main thread only.

#include <deque>

#include "platform/core/GameObject.h"

namespace QV {

class Pool : public Behaviour {
 public:
  int maxSize = 0;
  int minSize = 0;  // clones made in advance
  Ref<GameObject> assetObject;
  std::deque<Ref<GameObject>> instAssets;

  // Sets the limits and the template and makes max(minSize, 0) clones in advance.
  void Init(GameObject& asset, int max, int min);
  // Destroys every idle clone and forgets the template (which is not destroyed).
  void UnInit();
  GameObject* Spawn();
  void Unspawn(GameObject& obj);

 private:
  void PrepareObjects(int size);
  GameObject& NewClone();
};

}  // namespace QV
