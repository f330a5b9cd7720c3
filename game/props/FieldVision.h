#pragma once
// FieldVision: a marker kept for the scenes that carry it. It has no fields and
// does nothing, also when it becomes visible to a camera.

#include "platform/core/Behaviour.h"

class FieldVision : public Behaviour {};
