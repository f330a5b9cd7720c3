#pragma once
// MeshRenderer: draws its object as a primitive mesh in one colour. The mesh is
// the unit shape (cube and plane 1 x 1, sphere and cylinder of diameter 1,
// cylinder 2 tall, capsule 1 wide and 2 tall) scaled by the transform, centred
// on `center`. A colour with alpha below 1 is drawn see-through, after the
// opaque meshes. castShadows is kept for content; the renderer casts none.

#include "platform/core/Behaviour.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

enum class PrimitiveType { Sphere = 0, Capsule = 1, Cylinder = 2, Cube = 3, Plane = 4, Quad = 5 };

class MeshRenderer : public Behaviour {
 public:
  PrimitiveType shape = PrimitiveType::Cube;
  Color color = Color::white;
  Vector3 center;
  bool castShadows = true;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderRegistry;
  int registrySlot_ = -1;  // index in the registry's list while enabled
};
