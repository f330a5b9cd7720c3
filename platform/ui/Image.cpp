/*
 * Resolves which sprite an image shows and how much of it.
 */
#include "platform/ui/Image.h"

#include "platform/core/ClassRegistry.h"
#include "platform/math/Mathf.h"

Sprite* Image::activeSprite() const {
  if (Sprite* shown = overrideSprite.Get()) return shown;
  return sprite.Get();
}

// A Filled image with fillAmount 1.4 gives 1, with -0.2 it gives 0.
float Image::shownFill() const { return type == Type::Filled ? Mathf::Clamp01(fillAmount) : 1.0f; }

PLATFORM_COMPONENT(Image, Graphic, FIELD(sprite), FIELD(overrideSprite), FIELD(type), FIELD(fillMethod),
                   FIELD(fillOrigin), FIELD(fillAmount), FIELD(fillClockwise))
