/*
 * GLSL bodies for four programs: lit meshes, unlit triangles, shadow depth and interface. Position
 * sits at attribute location 0 throughout, and colour, where used, at 2, so the vertex arrays must
 * be set up to match. What a vertex stage passes on must keep the same name and type in its
 * fragment stage. Mesh positions and normals arrive already in world space, as no model matrix is
 * applied here.
 */
#include "platform/render/Shaders.h"

// Each instance has one colour, so it goes flat: a software rasteriser then
// sets up two interpolated vectors per triangle instead of three. The shadow
// map's coordinates are affine in the world (the light is orthographic), so
// the vertices carry them ready to look up.
const char* const Shaders::kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
out vec4 vNormalX;  // the normal, and the world x
out vec4 vShadowZ;  // the place in the shadow map (0..1 each way), and the world z
flat out vec4 vColor;
void main() {
  vec4 l = uLightViewProjection * vec4(aPosition, 1.0);
  vNormalX = vec4(aNormal, aPosition.x);
  vShadowZ = vec4(l.xyz / l.w * 0.5 + 0.5, aPosition.z);
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Points outside the shadow map count as lit. The depth bias grows from 0.0008 for a surface
// facing the light to 0.0028 at a grazing angle, which keeps surfaces from shadowing themselves.
// The map is not sampled when diffuse is 0, as there is nothing to dim. The sky term scales
// ambient from 0.75 facing down to 1 facing up.
const char* const Shaders::kMeshFragment = R"(
in vec4 vNormalX;
in vec4 vShadowZ;
flat in vec4 vColor;
uniform vec3 uTowardLight;
uniform vec3 uLightColor;
uniform float uAmbient;
uniform float uShadowStrength;  // 0: no shadows
uniform highp sampler2DShadow uShadowMap;
layout(location = 0) out vec4 fragColor;

// Share of the light reaching this point. The map compares in the sampler
// with linear filtering, so one tap already blends four texels.
float Lit(float facing) {
  vec3 p = vShadowZ.xyz;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  return texture(uShadowMap, vec3(p.xy, p.z - (0.0008 + 0.002 * (1.0 - facing))));
}

// A faint, uneven variation over the world's xz: a few crossed waves.
float Tint(vec2 at) {
  float a = sin(at.x * 0.37 + 1.7 * sin(at.y * 0.23));
  float b = sin(at.y * 0.41 + 1.3 * sin(at.x * 0.29));
  return 0.95 + 0.05 * a * b + 0.03 * sin((at.x + at.y) * 1.3);
}

void main() {
  vec3 n = normalize(vNormalX.xyz);
  float facing = dot(n, uTowardLight);
  float diffuse = max(facing, 0.0);
  if (uShadowStrength > 0.0 && diffuse > 0.0) diffuse *= mix(1.0, Lit(facing), uShadowStrength);
  // A little sky from above keeps faces turned from the light readable.
  float sky = 0.5 + 0.5 * n.y;
  vec3 light = uLightColor * (uAmbient * (0.75 + 0.25 * sky) + (1.0 - uAmbient) * diffuse);
  vec3 albedo = n.y > 0.9 ? vColor.rgb * Tint(vec2(vNormalX.w, vShadowZ.w)) : vColor.rgb;
  fragColor = vec4(albedo * light, vColor.a);
}
)";

const char* const Shaders::kUnlitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
flat out vec4 vColor;
void main() {
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* const Shaders::kUnlitFragment = R"(
flat in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vColor; }
)";

const char* const Shaders::kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uLightViewProjection;
void main() { gl_Position = uLightViewProjection * vec4(aPosition, 1.0); }
)";

// Empty because depth is written without any colour output.
const char* const Shaders::kShadowFragment = R"(
void main() {}
)";

// Maps pixels to clip space, -1 to 1: x = 480 on a screen 1920 wide gives -0.5. Both spaces have y
// up, so nothing is flipped.
const char* const Shaders::kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// With uCoverageOnly above 0.5, the texture's red channel scales the vertex alpha and the colour
// comes from the vertex alone; otherwise the vertex colour tints the texel.
const char* const Shaders::kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform float uCoverageOnly;
layout(location = 0) out vec4 fragColor;
void main() {
  vec4 t = texture(uTexture, vUv);
  fragColor = uCoverageOnly > 0.5 ? vec4(vColor.rgb, vColor.a * t.r) : vColor * t;
}
)";
