#pragma once
// MapCube: carries a map cube's material for the scenes; it has no behaviour.
// Our renderer's materials are flat colours, so the material is its colour;
// _painted says whether one has been given to the cube (Draw paints a cube once).

#include "platform/core/Behaviour.h"
#include "platform/math/Color.h"

class MapCube : public Behaviour {
 public:
  Color _cubeMaterial = Color::white;
  bool _painted = false;
};
