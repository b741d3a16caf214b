#include "engine/render/shader_sources.h"

namespace kelvora::shaders {

namespace {

// The world vertex shader up to the bend, then from it on.
const char* const kWorldVertexHead = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModelView;
uniform mat3 uNormalMatrix;
uniform mat4 uProjection;
uniform int uCurved;
out vec3 vViewPos;
out vec3 vNormal;
out vec2 vUv;
)";
const char* const kWorldVertexMain = R"(
void main() {
  vec3 viewPos = (uModelView * vec4(aPosition, 1.0)).xyz;
  if (uCurved == 1) viewPos = bend(viewPos);
  vViewPos = viewPos;
  vNormal = uNormalMatrix * aNormal;
  vUv = aUv;
  gl_Position = uProjection * vec4(viewPos, 1.0);
}
)";

}  // namespace

const char* const kWorldFragment = R"(#version 330 core
in vec3 vViewPos;
in vec3 vNormal;
in vec2 vUv;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform int uLit;
uniform float uEdgeGlow;
uniform float uShininess;
uniform vec3 uLightDir;    // view space, the way the light travels
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uFogColor;
uniform float uFogDistance;
out vec4 fragColor;
void main() {
  vec3 base = uColor.rgb;
  vec3 n = normalize(vNormal);
  vec3 v = normalize(-vViewPos);
  vec3 c = base;
  if (uLit == 1) {
    vec3 l = -uLightDir;
    float diffuse = max(dot(n, l), 0.0);
    float highlight = pow(max(dot(n, normalize(l + v)), 0.0), 40.0) * uShininess;
    float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * 0.45;
    c = base * (uAmbient + uLightColor * diffuse) + uLightColor * highlight + base * rim;
  }
  // Neon outline: a line about two pixels wide along every face edge, whatever the face size.
  vec2 toEdge = min(vUv, 1.0 - vUv) / max(fwidth(vUv), vec2(1e-5));
  float edge = 1.0 - smoothstep(0.5, 2.0, min(toEdge.x, toEdge.y));
  c += (base * 1.6 + 0.15) * edge * uEdgeGlow;
  c += uEmission;
  float fog = uFogDistance > 0.0 ? clamp(length(vViewPos) / uFogDistance, 0.0, 1.0) : 0.0;
  c = mix(c, uFogColor, fog * fog);
  fragColor = vec4(c, uColor.a);
}
)";

namespace {

const char* const kParticleVertexHead = R"(#version 330 core
layout(location = 0) in vec3 aPosition;  // world, the quad's corner already expanded
layout(location = 1) in vec2 aCorner;    // -1..1 across the quad
layout(location = 2) in vec4 aColor;
uniform mat4 uView;
uniform mat4 uProjection;
out vec2 vCorner;
out vec4 vColor;
)";
const char* const kParticleVertexMain = R"(
void main() {
  vec3 viewPos = bend((uView * vec4(aPosition, 1.0)).xyz);
  vCorner = aCorner;
  vColor = aColor;
  gl_Position = uProjection * vec4(viewPos, 1.0);
}
)";

}  // namespace

const char* const kNoBend = "vec3 bend(vec3 viewPos) { return viewPos; }\n";

std::string worldVertex(std::string_view bend) {
  return std::string(kWorldVertexHead) + std::string(bend.empty() ? kNoBend : bend) + kWorldVertexMain;
}

std::string particleVertex(std::string_view bend) {
  return std::string(kParticleVertexHead) + std::string(bend.empty() ? kNoBend : bend) + kParticleVertexMain;
}

const char* const kParticleFragment = R"(#version 330 core
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
  float r = length(vCorner);
  float glow = clamp(1.0 - r, 0.0, 1.0);
  glow = glow * glow * (3.0 - 2.0 * glow);
  fragColor = vec4(vColor.rgb * vColor.a * glow * 1.4, 1.0);
}
)";

const char* const kFullscreenVertex = R"(#version 330 core
out vec2 vUv;
void main() {
  // One triangle that covers the screen.
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kBrightFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uScene;
uniform float uThreshold;
out vec4 fragColor;
void main() {
  vec3 c = texture(uScene, vUv).rgb;
  float luma = dot(c, vec3(0.299, 0.587, 0.114));
  float k = max(luma - uThreshold, 0.0) / max(luma, 1e-4);
  fragColor = vec4(c * k, 1.0);
}
)";

const char* const kBlurFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uImage;
uniform vec2 uStep;  // one texel along the blur direction
out vec4 fragColor;
void main() {
  const float w[5] = float[](0.227027, 0.1945946, 0.1216216, 0.054054, 0.016216);
  vec3 c = texture(uImage, vUv).rgb * w[0];
  for (int i = 1; i < 5; ++i) {
    c += texture(uImage, vUv + uStep * float(i) * 1.5).rgb * w[i];
    c += texture(uImage, vUv - uStep * float(i) * 1.5).rgb * w[i];
  }
  fragColor = vec4(c, 1.0);
}
)";

const char* const kCompositeFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uScene;
uniform sampler2D uBloom;
uniform float uStrength;
out vec4 fragColor;
void main() {
  vec3 c = texture(uScene, vUv).rgb + texture(uBloom, vUv).rgb * uStrength;
  c = c / (1.0 + max(c - 1.0, 0.0));  // soft shoulder above 1 instead of a hard clip
  fragColor = vec4(c, 1.0);
}
)";

}  // namespace kelvora::shaders
