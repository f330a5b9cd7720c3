#pragma once
// Keeps leak checking meaningful in tests that draw with Mesa: see the .cpp.

// Pins every graphics driver loaded so far, so it is not unloaded before the
// leak check runs. Call after opening a window.
void PinGraphicsDrivers();
