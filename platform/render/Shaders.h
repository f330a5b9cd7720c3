#pragma once
// The renderer's shader bodies, within what both GLSL 3.30 core and GLSL ES
// 3.00 accept (explicit attribute and output locations, no uniform locations,
// texture()). GlProgram prefixes the version line.

class Shaders {
 public:
  // World-space meshes lit by one directional light with its shadow map.
  // Surfaces facing up get a faint tint that varies over
  // the world, so that a plain ground does not read as one flat colour.
  static const char* const kMeshVertex;
  static const char* const kMeshFragment;
  // World-space triangles in their own colour (particles).
  static const char* const kUnlitVertex;
  static const char* const kUnlitFragment;
  // Depth only, from the light (the shadow map).
  static const char* const kShadowVertex;
  static const char* const kShadowFragment;
  // Interface triangles in screen pixels, sprite or font coverage.
  static const char* const kUiVertex;
  static const char* const kUiFragment;
};
