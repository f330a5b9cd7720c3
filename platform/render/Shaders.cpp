#include "platform/render/Shaders.h"

const char* const Shaders::kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec4 vColor;
out vec3 vWorld;
void main() {
  vNormal = aNormal;
  vColor = aColor;
  vWorld = aPosition;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* const Shaders::kMeshFragment = R"(
in vec3 vNormal;
in vec4 vColor;
in vec3 vWorld;
uniform vec3 uTowardLight;
uniform vec3 uLightColor;
uniform float uAmbient;
uniform float uUnlit;
uniform float uShadowStrength;  // 0: no shadows
uniform mat4 uLightViewProjection;
uniform highp sampler2DShadow uShadowMap;
layout(location = 0) out vec4 fragColor;

// Share of the light reaching this point: four filtered taps of the map.
float Lit(float facing) {
  vec4 l = uLightViewProjection * vec4(vWorld, 1.0);
  vec3 p = l.xyz / l.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  float bias = 0.0008 + 0.002 * (1.0 - facing);
  vec2 texel = 1.0 / vec2(textureSize(uShadowMap, 0));
  float lit = texture(uShadowMap, vec3(p.xy + vec2(-0.5, -0.5) * texel, p.z - bias));
  lit += texture(uShadowMap, vec3(p.xy + vec2(0.5, -0.5) * texel, p.z - bias));
  lit += texture(uShadowMap, vec3(p.xy + vec2(-0.5, 0.5) * texel, p.z - bias));
  lit += texture(uShadowMap, vec3(p.xy + vec2(0.5, 0.5) * texel, p.z - bias));
  return lit * 0.25;
}

// A faint, blotchy variation over the world's xz, from a cheap hash.
float Tint(vec2 at) {
  vec2 cell = floor(at * 0.5);
  vec2 f = fract(at * 0.5);
  f = f * f * (3.0 - 2.0 * f);
  float a = fract(sin(dot(cell, vec2(12.9898, 78.233))) * 43758.5453);
  float b = fract(sin(dot(cell + vec2(1.0, 0.0), vec2(12.9898, 78.233))) * 43758.5453);
  float c = fract(sin(dot(cell + vec2(0.0, 1.0), vec2(12.9898, 78.233))) * 43758.5453);
  float d = fract(sin(dot(cell + vec2(1.0, 1.0), vec2(12.9898, 78.233))) * 43758.5453);
  float v = mix(mix(a, b, f.x), mix(c, d, f.x), f.y);
  return 0.93 + 0.1 * v + 0.03 * sin(at.x * 0.21 + at.y * 0.17);
}

void main() {
  if (uUnlit > 0.5) {
    fragColor = vColor;
    return;
  }
  vec3 n = normalize(vNormal);
  float facing = dot(n, uTowardLight);
  float diffuse = max(facing, 0.0);
  if (uShadowStrength > 0.0 && diffuse > 0.0) diffuse *= mix(1.0, Lit(facing), uShadowStrength);
  // A little sky from above keeps faces turned from the light readable.
  float sky = 0.5 + 0.5 * n.y;
  vec3 light = uLightColor * (uAmbient * (0.75 + 0.25 * sky) + (1.0 - uAmbient) * diffuse);
  vec3 albedo = n.y > 0.9 ? vColor.rgb * Tint(vWorld.xz) : vColor.rgb;
  fragColor = vec4(albedo * light, vColor.a);
}
)";

const char* const Shaders::kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uLightViewProjection;
void main() { gl_Position = uLightViewProjection * vec4(aPosition, 1.0); }
)";

const char* const Shaders::kShadowFragment = R"(
void main() {}
)";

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
