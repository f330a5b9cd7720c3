#pragma once
// GameResources: the parts of the game scene that come from bundle archives by
// logical path once the resource system is up — the path marker template of
// the touch input ("UI/PathMarker") and the interface sprites of the gold icon
// and the kill bar ("UI/Sprites/Coin", "UI/Sprites/KillBarFill"). The scene
// keeps its built-in marker until the archive's arrives.

class GameResources {
 public:
  // Starts the loads for the loaded game scene; they arrive in later frames.
  static void Apply();
  // Whether every load started by Apply has arrived.
  [[nodiscard]] static bool ready();
  // Gives back the sprites Apply put on the interface (before the run ends).
  static void Release();
};
