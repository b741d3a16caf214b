/*
 * Holds the GLSL text of the world, sky, particle and bloom programs and assembles the two
 * bendable vertex shaders. worldVertex and particleVertex put a bend function between a head of
 * declarations and a main that calls it. The world and composite texts test macros that have to be
 * defined after their #version line, if only as 0, because GLSL does not read an undefined name in
 * #if as 0. Bloom runs as a chain: the bright pass reads the scene, the blur reads one image along
 * one direction, and the composite adds the result to the scene.
 */
#include "engine/render/shader_sources.h"

namespace kelvora::shaders {

namespace {

// The world's program is built in variants, one per combination of the features a material
// uses (a software rasteriser runs every branch of a shader for every pixel, taken or not):
//   PATTERN  0 none, 1 floor lines, 2 hazard stripes, 3 windows, 4 grid
//   LIT      shaded by the light (else the colour as it is)
//   GLOSS    the highlight and the rim light (lit only)
//   EDGE     the neon outline along face edges
// The renderer puts the four #defines after the #version line.
//
// Per vertex: the bend, the fog, how much a surface faces up and where it lies in its pattern
// (all linear across a face, so interpolating them is exact there); per pixel only the light,
// the pattern's lines and the outline. The vertex shader comes in two halves, up to the bend
// and from it on.
const char* const kWorldVertexHead = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModelView;
uniform mat3 uNormalMatrix;
uniform mat4 uProjection;
uniform mat4 uViewToWorld;
uniform int uCurved;
uniform float uPatternScale;
uniform float uFogDistance;
uniform float uFogAmount;
out vec3 vViewPos;
out vec3 vNormal;
out vec2 vUv;
out vec2 vPattern;  // the pattern's coordinates, in repeats
out float vUp;      // 1 on faces pointing up, 0 on the sides
out float vFog;
)";
// The order matters: pattern coordinates and vUp come from the unbent world position, while fog,
// lighting position and gl_Position use the bent one. The normal is not bent. Under PATTERN 1 the
// x term puts whole numbers at w.x = -2.5, -0.83, 0.83 and 2.5 (0, 1, 2, 3), which is where the
// fragment shader draws the lane lines. Fog grows with the square of distance: half of
// uFogDistance gives 0.25 of uFogAmount. A uFogDistance of 0 or less means no fog and skips the
// division.
const char* const kWorldVertexMain = R"(
void main() {
  vec3 viewPos = (uModelView * vec4(aPosition, 1.0)).xyz;
  vec3 normal = uNormalMatrix * aNormal;
  // Patterns stay put on the surface: world space, before the bend.
  vec3 w = (uViewToWorld * vec4(viewPos, 1.0)).xyz;
  vec3 wn = normalize(mat3(uViewToWorld) * normal);
  vUp = smoothstep(0.55, 0.9, wn.y);
#if PATTERN == 1
  vPattern = vec2(w.z / uPatternScale, (w.x + 2.5) / (5.0 / 3.0));
#elif PATTERN == 2
  vPattern = vec2((w.x + w.y) / uPatternScale, 0.0);
#elif PATTERN == 3
  vPattern = vec2(abs(wn.x) > abs(wn.z) ? w.z : w.x, w.y) / uPatternScale;
#else
  vPattern = w.xz / uPatternScale;
#endif
  if (uCurved == 1) viewPos = bend(viewPos);
  float fog = uFogDistance > 0.0 ? clamp(length(viewPos) / uFogDistance, 0.0, 1.0) : 0.0;
  vFog = fog * fog * uFogAmount;
  vViewPos = viewPos;
  vNormal = normal;
  vUv = aUv;
  gl_Position = uProjection * vec4(viewPos, 1.0);
}
)";

}  // namespace

// Glow and pattern light are added after shading, so they show at full strength on unlit sides. A
// sum of (2, 1, 0.5) is divided by 2 to (1, 0.5, 0.25); fog is mixed in after that, so at vFog 1
// the pixel is exactly uFogColor. In lines(), x = 2.98 gives d = 0.02, its distance to the nearest
// whole number. A hazard stripe covers the half of each repeat where fract(s) is below 0.25 or
// above 0.75. EDGE needs vUv to run 0..1 over each face, and its 1e-5 floor avoids dividing by
// zero where vUv is constant.
const char* const kWorldFragment = R"(#version 330 core
in vec3 vViewPos;
in vec3 vNormal;
in vec2 vUv;
in vec2 vPattern;
in float vUp;
in float vFog;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform float uEdgeGlow;
uniform float uShininess;
uniform float uGlow;          // glow in the main colour
uniform float uTopGlow;       // more of it on faces that point up
uniform float uRim;
uniform vec4 uPatternColor;   // rgb, a = strength
uniform vec3 uLightDir;    // view space, the way the light travels
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uRimColor;
uniform vec3 uFogColor;
out vec4 fragColor;

// 1 on a line of `width` (in repeats) at every whole repeat of x, smoothed over a pixel.
float lines(float x, float width) {
  float d = abs(fract(x + 0.5) - 0.5);
  return 1.0 - smoothstep(width, width + fwidth(x) * 1.5, d);
}

float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }

void main() {
  vec3 base = uColor.rgb;
  vec3 glow = uEmission + base * (uGlow + uTopGlow * vUp);
  vec3 add = vec3(0.0);
#if PATTERN == 1
  // Lines across the floor every repeat and along it at the lane borders, on up faces only.
  add = uPatternColor.rgb * (uPatternColor.a * vUp * max(lines(vPattern.x, 0.02), lines(vPattern.y, 0.012)));
#elif PATTERN == 2
  // Diagonal stripes on the sides; the top keeps its colour and glow.
  float s = vPattern.x;
  float stripe = smoothstep(0.5 - fwidth(s), 0.5 + fwidth(s), abs(fract(s) - 0.5) * 2.0) * (1.0 - vUp) * uPatternColor.a;
  base = mix(base, uPatternColor.rgb, stripe);
  glow *= 1.0 - stripe;
#elif PATTERN == 3
  // Windows on the sides: cells of the pattern's size, about half of them lit.
  vec2 cell = floor(vPattern);
  vec2 f = vPattern - cell;
  float inside = step(0.2, f.x) * step(f.x, 0.8) * step(0.25, f.y) * step(f.y, 0.75);
  float h = hash(cell);
  add = uPatternColor.rgb * (uPatternColor.a * inside * step(0.45, h) * (1.0 - vUp) * (0.6 + 0.8 * fract(h * 7.0)));
#elif PATTERN == 4
  // Square cells over the up faces.
  add = uPatternColor.rgb * (uPatternColor.a * vUp * max(lines(vPattern.x, 0.03), lines(vPattern.y, 0.03)));
#endif
  vec3 c = base;
#if LIT
  vec3 n = normalize(vNormal);
  vec3 l = -uLightDir;
  c = base * (uAmbient + uLightColor * max(dot(n, l), 0.0));
#if GLOSS
  vec3 v = normalize(-vViewPos);
  float hl = max(dot(n, normalize(l + v)), 0.0);
  hl *= hl; hl *= hl; hl *= hl; hl *= hl; hl *= hl;  // to the 32nd: a tight highlight
  float r = 1.0 - max(dot(n, v), 0.0);
  c += uLightColor * (hl * uShininess) + uRimColor * (r * r * r * uRim);
#endif
#endif
#if EDGE
  // Neon outline: a line about two pixels wide along every face edge, whatever the face size.
  vec2 toEdge = min(vUv, 1.0 - vUv) / max(fwidth(vUv), vec2(1e-5));
  float edge = 1.0 - smoothstep(0.5, 2.0, min(toEdge.x, toEdge.y));
  c += (base * 1.6 + 0.15) * edge * uEdgeGlow;
#endif
  c += glow + add;
  // Too bright to show: scaled down whole rather than clipped channel by channel, so a glowing
  // colour stays its colour instead of going white.
  c /= max(1.0, max(c.r, max(c.g, c.b)));
  fragColor = vec4(mix(c, uFogColor, vFog), uColor.a);
}
)";

namespace {

// There is no model matrix, as positions arrive in world space. The text stops after the
// declarations because GLSL wants bend defined before main calls it.
const char* const kParticleVertexHead = R"(#version 330 core
layout(location = 0) in vec3 aPosition;  // world, the quad's corner already expanded
layout(location = 1) in vec2 aCorner;    // -1..1 across the quad
layout(location = 2) in vec4 aColor;
uniform mat4 uView;
uniform mat4 uProjection;
out vec2 vCorner;
out vec4 vColor;
)";
// Each corner of the quad is bent on its own, and always, whereas the world shader bends only
// while uCurved is 1. The two match only when that uniform is set.
const char* const kParticleVertexMain = R"(
void main() {
  vec3 viewPos = bend((uView * vec4(aPosition, 1.0)).xyz);
  vCorner = aCorner;
  vColor = aColor;
  gl_Position = uProjection * vec4(viewPos, 1.0);
}
)";

}  // namespace

// Lets both mains call bend() unconditionally. The header's extern declaration gives this const
// pointer external linkage; without that include it would be local to this file.
const char* const kNoBend = "vec3 bend(vec3 viewPos) { return viewPos; }\n";

// The bend text is pasted in as it is, after the head, so it can read the head's uniforms such as
// uViewToWorld. It must not carry its own #version line, which has to come first in a shader.
std::string worldVertex(std::string_view bend) {
  // Both arms of the choice become a string_view, which is copied into a std::string so that + can
  // join it.
  return std::string(kWorldVertexHead) + std::string(bend.empty() ? kNoBend : bend) + kWorldVertexMain;
}

// This head declares uView and uProjection but not uViewToWorld, so a bend that relies on the
// world head's uViewToWorld would not compile here.
std::string particleVertex(std::string_view bend) {
  return std::string(kParticleVertexHead) + std::string(bend.empty() ? kNoBend : bend) + kParticleVertexMain;
}

// The falloff is 1 at the centre, 0.5 at r = 0.5 and 0 from r = 1, so the quad's corners (r about
// 1.41) add nothing. The vertex alpha is multiplied into the colour because the alpha written is a
// constant 1.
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

// Needs a draw of three vertices and no attributes. Vertex ids 0, 1 and 2 give p = (0,0), (2,0),
// (0,2), that is (-1,-1), (3,-1), (-1,3) in clip space, so vUv runs 0..1 over the visible part.
const char* const kFullscreenVertex = R"(#version 330 core
out vec2 vUv;
void main() {
  // One triangle that covers the screen.
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The sky: one triangle over the screen on the far plane, drawn after the world's opaque
// surfaces, so only the pixels they left empty are shaded.
const char* const kSkyVertex = R"(#version 330 core
uniform mat4 uInverseProjection;
uniform mat3 uViewToWorld;
out vec3 vDir;  // towards the far plane, world space; linear across the screen
void main() {
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
  vec4 far = uInverseProjection * vec4(p, 1.0, 1.0);
  vDir = uViewToWorld * (far.xyz / far.w);
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The sky behind the world: the horizon colour at level, fading to the top colour upwards and
// to the below colour downwards.
const char* const kSkyFragment = R"(#version 330 core
in vec3 vDir;
uniform vec3 uHorizon;
uniform vec3 uTop;
uniform vec3 uBelow;
out vec4 fragColor;
void main() {
  float e = normalize(vDir).y;
  vec3 c = e >= 0.0 ? mix(uHorizon, uTop, sqrt(clamp(e * 1.6, 0.0, 1.0)))
                    : mix(uHorizon, uBelow, clamp(-e * 5.0, 0.0, 1.0));
  fragColor = vec4(c, 1.0);
}
)";

// uScene has to be sampled with linear filtering for a tap to be a mean of 2x2 pixels. Each tap is
// scaled whole, which keeps its hue: with a threshold of 0.8, (1, 0.5, 0) becomes (0.2, 0.1, 0).
// The 1e-4 floor keeps a black tap from dividing by zero.
const char* const kBrightFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uScene;
uniform vec2 uTexel;  // one pixel of the scene image
uniform float uThreshold;
out vec4 fragColor;
void main() {
  // Four filtered taps, each the mean of 2x2 pixels, spread over the 8x8 block this pixel
  // stands for, so a small glow does not flicker in and out as it moves.
  vec3 sum = vec3(0.0);
  for (int i = 0; i < 4; ++i) {
    vec2 o = vec2(i == 1 || i == 3 ? 2.0 : -2.0, i >= 2 ? 2.0 : -2.0);
    vec3 c = texture(uScene, vUv + o * uTexel).rgb;
    // By the brightest channel, not the luminance: a full blue glows as a full yellow does.
    float peak = max(c.r, max(c.g, c.b));
    sum += c * (max(peak - uThreshold, 0.0) / max(peak, 1e-4));
  }
  fragColor = vec4(sum * 0.25, 1.0);
}
)";

// The weights add up to 0.30 + 2 * 0.25 + 2 * 0.10 = 1, so a flat area keeps its brightness. With
// linear filtering the tap at 1.3 takes 70% of the first texel and 30% of the second. Blurring
// both ways takes two runs with different uStep.
const char* const kBlurFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uImage;
uniform vec2 uStep;  // one texel along the blur direction
out vec4 fragColor;
void main() {
  // A Gaussian over about three texels each way (24 pixels of the scene at an eighth of its
  // size) in five filtered taps: the outer ones fall between two texels and take both.
  vec3 c = texture(uImage, vUv).rgb * 0.30;
  c += (texture(uImage, vUv + uStep * 1.3).rgb + texture(uImage, vUv - uStep * 1.3).rgb) * 0.25;
  c += (texture(uImage, vUv + uStep * 3.0).rgb + texture(uImage, vUv - uStep * 3.0).rgb) * 0.10;
  fragColor = vec4(c, 1.0);
}
)";

// SCALED wins over SMOOTH, whose code sits in the unscaled branch. texelFetch does not clamp,
// hence the min and max on the neighbours' positions. For a vertical edge, dark left and bright
// right, along is (0, positive), dir.y is limited to 3 and the taps lie at most 0.75 texel up and
// down. With hi 0.8 and lo 0.2 the contrast of 0.6 passes the limit of 0.08, and the mean is used
// if its luma stays within 0.2..0.8. Bloom is added last, so it does not sway the edge test.
const char* const kCompositeFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uScene;
uniform sampler2D uBloom;
uniform float uStrength;
uniform ivec2 uOrigin;  // where the image's first pixel lands in the target
out vec4 fragColor;

float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }

void main() {
#if SCALED
  vec3 c = texture(uScene, vUv).rgb;  // drawn smaller than the target: filtered up
#else
  ivec2 p = ivec2(gl_FragCoord.xy) - uOrigin;
  vec3 c = texelFetch(uScene, p, 0).rgb;  // one to one: no filtering
#if SMOOTH
  // Edge smoothing for a one-sample image. The four neighbours give the local contrast and,
  // through the means of the 2x2 blocks at the pixel's corners (estimated from them, so a
  // staircase reads as one straight edge), the edge's way. Where the contrast is high, the
  // pixel takes the mean of two filtered taps along the edge, spread further for edges close
  // to the rows or columns (their stairs are longer), so the stairs turn into the in-between
  // shades multisampling gives. A mean that leaves the neighbours' range crossed another edge
  // and is not used; flat areas keep their pixels.
  vec2 texel = 1.0 / vec2(textureSize(uScene, 0));
  vec2 at = (vec2(p) + 0.5) * texel;
  ivec2 last = textureSize(uScene, 0) - 1;
  float ln = luma(texelFetch(uScene, min(p + ivec2(0, 1), last), 0).rgb);
  float ls = luma(texelFetch(uScene, max(p - ivec2(0, 1), ivec2(0)), 0).rgb);
  float le = luma(texelFetch(uScene, min(p + ivec2(1, 0), last), 0).rgb);
  float lw = luma(texelFetch(uScene, max(p - ivec2(1, 0), ivec2(0)), 0).rgb);
  float lc = luma(c);
  // A corner block's mean, its diagonal pixel taken as the mean of the two beside it.
  float nw = 0.25 * (lc + ln + lw) + 0.125 * (ln + lw), ne = 0.25 * (lc + ln + le) + 0.125 * (ln + le);
  float sw = 0.25 * (lc + ls + lw) + 0.125 * (ls + lw), se = 0.25 * (lc + ls + le) + 0.125 * (ls + le);
  float lo = min(lc, min(min(ln, ls), min(le, lw)));
  float hi = max(lc, max(max(ln, ls), max(le, lw)));
  // The brightness gradient turned a quarter: the way along the edge.
  vec2 along = vec2((sw + se) - (nw + ne), (ne + se) - (nw + sw));
  float minor = min(abs(along.x), abs(along.y));
  vec2 dir = clamp(along / (minor + max(0.03 * (nw + ne + sw + se), 0.01)), vec2(-3.0), vec2(3.0));
  vec3 avg = 0.5 * (texture(uScene, at + dir * (0.25 * texel)).rgb + texture(uScene, at - dir * (0.25 * texel)).rgb);
  float la = luma(avg);
  float use = step(max(0.05, hi * 0.1), hi - lo) * step(lo, la) * step(la, hi);
  c = mix(c, avg, use);
#endif
#endif
#if BLOOM
  c += texture(uBloom, vUv).rgb * uStrength;
#endif
  fragColor = vec4(c, 1.0);  // above 1 the 8-bit target clips, channel by channel
}
)";

}  // namespace kelvora::shaders
