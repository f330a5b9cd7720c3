#pragma once
// Draw: paints cubes. While the primary pointer button is held it casts a ray
// from the main camera through the pointer: pressing on a swatch tagged
// "Color" picks its colour, and touching cubes tagged "Player" that carry a
// MapCube paints each of them once with the picked colour. Both pop through
// their animator's trigger "Big". Every hit is named on the console.

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"

class GameObject;
class MapCube;

class Draw : public Behaviour {
 public:
  Color ma = Color::white;  // the picked material (our materials are colours)
  bool isClickColor = false;
  Ref<MapCube> mapCube;  // of the object last hit

  void Update() override;

 private:
  void PickColour(GameObject& swatch);
  void Paint(GameObject& cube);
};
