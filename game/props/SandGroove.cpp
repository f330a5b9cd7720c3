/*
 * Derives the pile's height from the list's length, so three bags give 0.36; a destroyed bag still
 * counts while its entry remains.
 */
#include "game/props/SandGroove.h"

#include "game/props/SandBag.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/GameObject.h"

PLATFORM_COMPONENT(SandGroove, Behaviour, FIELD(mSandBags))

void SandGroove::AddSandBag(SandBag& sandBag) { mSandBags.emplace_back(sandBag); }

Vector3 SandGroove::GetSandBagPos() const {
  return transform().position() + Vector3{0, SandBag::mBagHeightOffset * static_cast<float>(mSandBags.size()), 0};
}
