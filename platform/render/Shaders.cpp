#include "platform/render/Shaders.h"

const char* const Shaders::kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec4 vColor;
void main() {
  vNormal = aNormal;
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* const Shaders::kMeshFragment = R"(
in vec3 vNormal;
in vec4 vColor;
uniform vec3 uTowardLight;
uniform vec3 uLightColor;
uniform float uAmbient;
uniform float uUnlit;
layout(location = 0) out vec4 fragColor;
void main() {
  if (uUnlit > 0.5) {
    fragColor = vColor;
    return;
  }
  vec3 n = normalize(vNormal);
  float diffuse = max(dot(n, uTowardLight), 0.0);
  // A little sky from above keeps faces turned from the light readable.
  float sky = 0.5 + 0.5 * n.y;
  vec3 light = uLightColor * (uAmbient * (0.75 + 0.25 * sky) + (1.0 - uAmbient) * diffuse);
  fragColor = vec4(vColor.rgb * light, vColor.a);
}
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
