/*
 * Stores both callbacks and signals completion before Init returns, so the caller must be ready
 * for it by then.
 */
#include "framework/app/UpdateManager.h"

#include "platform/core/ClassRegistry.h"

namespace QV {

void UpdateManager::Init(std::function<void()> completed, std::function<void(float, std::string)> progress) {
  onCompleted = std::move(completed);
  proccess = std::move(progress);
  if (onCompleted) onCompleted();
}

}  // namespace QV

PLATFORM_CLASS(QV::UpdateManager, "QV.UpdateManager", Behaviour)
