#pragma once
// EnemyDoor: a marker component kept for the scenes that carry it; it has no
// fields and does nothing.

#include "platform/core/Behaviour.h"

class EnemyDoor : public Behaviour {};
