#pragma once
// The renderer's shader bodies, within what both GLSL 3.30 core and GLSL ES
// 3.00 accept (explicit attribute and output locations, no uniform locations,
// texture()). GlProgram prefixes the version line.

class Shaders {
 public:
  // World-space meshes lit by one directional light, or unlit (particles).
  static const char* const kMeshVertex;
  static const char* const kMeshFragment;
  // Interface triangles in screen pixels, sprite or font coverage.
  static const char* const kUiVertex;
  static const char* const kUiFragment;
};
