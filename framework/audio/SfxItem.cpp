/*
 * Resets an effect item on its return and gives up its object, unless that is already gone.
 */
#include "framework/audio/SfxItem.h"

#include "framework/pools/PoolManager.h"

void SfxItem::OnDelete() {
  time = 0;
  id = 0;
  if (GameObject* go = obj.Get()) {
    if (isFromPool) {
      go->SetActive(false);
      QV::PoolManager::Instance().Unspawn(*go, 0);
    } else {
      Object::Destroy(go);
    }
  }
  obj.Reset();
  isFromPool = false;
}
