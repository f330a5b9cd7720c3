#pragma once
// Which side a unit is on; selects the colour of its health bar.

enum class NpcType : int { player = 0, enmey = 1 };
