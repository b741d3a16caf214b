/*
 * Holds the GLSL that draws UI quads and picks the variant a quad needs. The vertex stage moves
 * window-pixel corners into clip space and hands the quad's look on unchanged; the fragment stage
 * turns the place within the quad into a signed distance or a font sample, and that into coverage.
 * One fragment body serves four programs: uiShaderFamily sorts a quad into a family, and
 * uiFragmentSource puts that family's number ahead of the body so that the preprocessor drops the
 * other branches. The kind numbers in the body, the values of UiShaderFamily and the cut-off in
 * uiShaderFamily therefore have to change together.
 */
#include "engine/render/ui_shader_sources.h"

#include <string>

namespace kelvora::shaders {

// Dividing by the window size and stretching 0..1 to -1..1 gives clip space: in a window 1280
// wide, x = 320 becomes 0.25 * 2 - 1 = -0.5. Y needs no flip, as it points up in both spaces. Z is
// a constant 0, so overlap is settled by drawing order alone. A flat output takes its value from
// one vertex of each triangle, so all corners of a quad must carry the same shape, extra, outline
// and box values; only vLocal and vColor are interpolated. The locations follow the field order of
// UiRenderer::Vertex, splitting its 25 floats into 2, 2, 4, 4, 4, 4, 4 and 1.
const char* const kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;  // window pixels, y up
layout(location = 1) in vec2 aLocal;     // 0..1 across the element's rect (or atlas uv for glyphs)
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;     // kind, fill method, fill amount, fill origin
layout(location = 4) in vec4 aExtra;     // rect width, rect height (window pixels), clockwise, corner radius
layout(location = 5) in vec4 aOutlineColor;
layout(location = 6) in vec4 aBox;       // glyphs: the glyph's box in the atlas (uv min, uv max)
layout(location = 7) in float aOutline;  // outline width: window pixels, atlas texels for glyphs
uniform vec2 uWindowSize;
out vec2 vLocal;
out vec4 vColor;
flat out vec4 vShape;
flat out vec4 vExtra;
flat out vec4 vOutlineColor;
flat out vec4 vBox;
flat out float vOutline;
void main() {
  vLocal = aLocal;
  vColor = aColor;
  vShape = aShape;
  vExtra = aExtra;
  vOutlineColor = aOutlineColor;
  vBox = aBox;
  vOutline = aOutline;
  gl_Position = vec4(aPosition / uWindowSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Icons are drawn in the square centred in the rect, in units where that square is -1..1
// (y up); their distances are scaled back to pixels. Line icons share one stroke weight (2 H)
// with round ends and joins. FAMILY (defined before this text) picks the code compiled in.
const char* const kUiFragmentBody = R"(
in vec2 vLocal;
in vec4 vColor;
flat in vec4 vShape;
flat in vec4 vExtra;
flat in vec4 vOutlineColor;
flat in vec4 vBox;
flat in float vOutline;
uniform sampler2D uFont;
out vec4 fragColor;
const float PI = 3.14159265;
const float H = 0.12;  // half the stroke weight of line icons, icon units

// ---- distance helpers (negative inside) ----
float cross2(vec2 a, vec2 b) { return a.x * b.y - a.y * b.x; }
float sdSegment(vec2 p, vec2 a, vec2 b) {
  vec2 pa = p - a, ba = b - a;
  float h = clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0);
  return length(pa - ba * h);
}
float sdBox(vec2 p, vec2 halfSize, float r) {
  vec2 q = abs(p) - halfSize + r;
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
float sdTriangle(vec2 p, vec2 a, vec2 b, vec2 c) {
  float d = min(min(sdSegment(p, a, b), sdSegment(p, b, c)), sdSegment(p, c, a));
  float s1 = cross2(b - a, p - a), s2 = cross2(c - b, p - b), s3 = cross2(a - c, p - c);
  bool inside = (s1 >= 0.0 && s2 >= 0.0 && s3 >= 0.0) || (s1 <= 0.0 && s2 <= 0.0 && s3 <= 0.0);
  return inside ? -d : d;
}
// A convex polygon of n <= 6 corners given counter-clockwise.
float sdConvex(vec2 p, vec2 v[6], int n) {
  float d = 1e9;
  bool inside = true;
  for (int i = 0; i < 6; ++i) {
    if (i >= n) break;
    vec2 a = v[i], b = v[(i + 1) % n];
    d = min(d, sdSegment(p, a, b));
    if (cross2(b - a, p - a) < 0.0) inside = false;
  }
  return inside ? -d : d;
}
// Union with the crease filled by a round of about k.
float blend(float a, float b, float k) {
  float h = max(k - abs(a - b), 0.0) / k;
  return min(a, b) - h * h * k * 0.25;
}
// Signed distance to the line through a and b (positive on its left).
float side(vec2 p, vec2 a, vec2 b) { return cross2(normalize(b - a), p - a); }
float sdStar(vec2 p, float r, float inner) {
  // Five points, the first straight up.
  float an = PI / 5.0;
  float a = atan(p.x, p.y);
  float bn = mod(a, 2.0 * an) - an;
  vec2 q = length(p) * vec2(cos(bn), abs(sin(bn)));
  vec2 tip = vec2(r, 0.0);
  vec2 valley = inner * r * vec2(cos(an), sin(an));
  vec2 e = valley - tip;
  vec2 w = q - tip;
  float h = clamp(dot(w, e) / dot(e, e), 0.0, 1.0);
  float d = length(w - e * h);
  return (e.x * w.y - e.y * w.x) > 0.0 ? -d : d;
}
float sdHeart(vec2 p) {
  // A square on its corner with a half-disc on each upper edge. The distance is exact inside
  // too (an outline of it keeps its width): to the nearer of the right arc and the right lower
  // edge, by symmetry. Then grown by k, which rounds the bottom point.
  const float k = 0.08, s = 0.45 - k;
  p.y += 0.065;
  p.x = abs(p.x);
  float c = s * 0.70710678, corner = s * 1.41421356;
  vec2 v = p - vec2(c, c);
  float a = atan(v.y, v.x);
  float arc = (a > -0.25 * PI && a < 0.75 * PI) ? abs(length(v) - s)
                                                : min(length(p - vec2(corner, 0.0)), length(p - vec2(0.0, corner)));
  float edge = sdSegment(p, vec2(corner, 0.0), vec2(0.0, -corner));
  bool inside = length(v) < s || p.x + abs(p.y) < corner;
  return (inside ? -min(arc, edge) : min(arc, edge)) - k;
}

#if FAMILY == 1
// ---- icons: (distance, shade); shade 1 plain, below darker, above towards white ----
// `px` is window pixels per icon unit, for smoothing inner lines.
vec2 gem(vec2 p, float px) {
  vec2 v[6];
  vec2 b = vec2(0.0, -0.74), g0 = vec2(-0.9, 0.2), g3 = vec2(0.9, 0.2);
  vec2 t1 = vec2(-0.44, 0.64), t2 = vec2(0.44, 0.64);
  vec2 m1 = vec2(-0.28, 0.2), m2 = vec2(0.28, 0.2);
  v[0] = b; v[1] = g3; v[2] = t2; v[3] = t1; v[4] = g0; v[5] = b;
  float d = sdConvex(p, v, 5);
  // Facets: the crown above the girdle in three, the pavilion below it in three.
  float shade;
  float girdle = p.y - 0.2;
  if (girdle > 0.0) {
    shade = side(p, t1, m1) > 0.0 ? 1.18 : side(p, t2, m2) < 0.0 ? 0.92 : 1.38;
  } else {
    shade = side(p, m1, b) > 0.0 ? 0.86 : side(p, m2, b) < 0.0 ? 0.66 : 1.02;
  }
  float seam = girdle > 0.0 ? min(abs(girdle), min(abs(side(p, t1, m1)), abs(side(p, t2, m2))))
                            : min(abs(girdle), min(abs(side(p, m1, b)), abs(side(p, m2, b))));
  float line = clamp(1.0 - (seam * px - 0.4), 0.0, 1.0);
  shade = mix(shade, 0.55, line * 0.8);
  return vec2(d, shade);
}

vec2 gear(vec2 p) {
  float r = length(p);
  float sector = 2.0 * PI / 8.0;
  float a = mod(atan(p.y, p.x) + sector * 0.5, sector) - sector * 0.5;
  vec2 q = r * vec2(cos(a), sin(a));
  float tooth = sdBox(q - vec2(0.74, 0.0), vec2(0.16, 0.15), 0.05);
  float d = blend(r - 0.62, tooth, 0.1);
  return vec2(max(d, -(r - 0.25)), 1.0);
}

vec2 lock(vec2 p) {
  float body = sdBox(p - vec2(0.0, -0.34), vec2(0.62, 0.44), 0.14);
  float hole = min(length(p - vec2(0.0, -0.28)) - 0.12, sdBox(p - vec2(0.0, -0.48), vec2(0.05, 0.18), 0.04));
  body = max(body, -hole);
  const float R = 0.36;
  vec2 c = vec2(0.0, 0.34);
  float arch = p.y > c.y ? abs(length(p - c) - R) : 1e3;
  float legs = min(sdSegment(p, vec2(-R, c.y), vec2(-R, 0.0)), sdSegment(p, vec2(R, c.y), vec2(R, 0.0)));
  return vec2(min(body, min(arch, legs) - H), 1.0);
}

vec2 retry(vec2 p) {
  // A clockwise arrow round most of a circle; the head at the top points on round.
  const float R = 0.58, a0 = 0.3, a1 = 1.75;
  float a = atan(p.y, p.x);
  vec2 e0 = R * vec2(cos(a0), sin(a0)), e1 = R * vec2(cos(a1), sin(a1));
  float arc = (a > a0 && a < a1) ? min(length(p - e0), length(p - e1)) : abs(length(p) - R);
  vec2 t = vec2(sin(a1), -cos(a1)), n = vec2(cos(a1), sin(a1));
  float head = sdTriangle(p, e1 + n * 0.25 - t * 0.02, e1 - n * 0.25 - t * 0.02, e1 + t * 0.3) - 0.04;
  return vec2(min(arc - H, head), 1.0);
}

vec2 share(vec2 p) {
  vec2 a = vec2(0.44, 0.54), b = vec2(-0.44, 0.0), c = vec2(0.44, -0.54);
  float nodes = min(min(length(p - a), length(p - b)), length(p - c)) - 0.22;
  float links = min(sdSegment(p, a, b), sdSegment(p, b, c)) - H;
  return vec2(min(nodes, links), 1.0);
}

vec2 gift(vec2 p, float px) {
  float body = sdBox(p - vec2(0.0, -0.38), vec2(0.6, 0.42), 0.07);
  float lid = sdBox(p - vec2(0.0, 0.2), vec2(0.72, 0.13), 0.06);
  // The bow: two loops leaning outwards, as rings about ellipses (an approximate distance).
  vec2 lp = vec2(abs(p.x), p.y) - vec2(0.25, 0.52);
  lp = mat2(0.94, -0.34, 0.34, 0.94) * lp;
  const vec2 axes = vec2(0.25, 0.16);
  float loops = abs((length(lp / axes) - 1.0) * axes.y) - H * 0.6;
  float knot = length(p - vec2(0.0, 0.42)) - 0.1;
  float box = min(body, lid);
  float d = min(min(box, loops), knot);
  // The ribbon down the middle and the bow stand out lighter.
  float ribbon = max(abs(p.x) - 0.11, box);
  float bright = clamp(0.5 - min(min(ribbon, loops), knot) * px, 0.0, 1.0);
  return vec2(d, mix(0.86, 1.4, bright));
}

vec2 silhouette(vec2 p) {
  vec2 head = vec2(0.0, 0.38);
  float h = length(p - head) - 0.3;
  float shoulders = min(sdBox(p - vec2(0.0, -0.44), vec2(0.72, 0.44), 0.42), sdBox(p - vec2(0.0, -0.66), vec2(0.72, 0.22), 0.0));
  shoulders = max(shoulders, -(length(p - head) - 0.39));  // a neck gap round the head
  shoulders = max(shoulders, -0.84 - p.y);
  return vec2(min(h, shoulders), 1.0);
}

// A line along the edge of a part (distance dPart), smoothed, within the shape (distance d).
float foldLine(float dPart, float d, float px) {
  return clamp(1.0 - (abs(dPart) * px - 0.6), 0.0, 1.0) * clamp(-d * px - 1.0, 0.0, 1.0);
}

vec2 hand(vec2 p, float px) {
  // Index finger up, the other three folded with their knuckles showing, the thumb folded
  // across in front, a cuff. Parts front to back: thumb, finger, knuckles, palm; each shows
  // its edge as a fold line where no part in front of it covers it.
  float thumb = sdSegment(p, vec2(-0.42, -0.4), vec2(0.0, -0.3)) - 0.14;
  float finger = sdSegment(p, vec2(-0.2, -0.15), vec2(-0.2, 0.6)) - 0.16;
  float k1 = sdSegment(p, vec2(0.08, -0.12), vec2(0.08, 0.04)) - 0.13;
  float k2 = sdSegment(p, vec2(0.33, -0.16), vec2(0.33, -0.03)) - 0.125;
  float k3 = sdSegment(p, vec2(0.56, -0.22), vec2(0.56, -0.11)) - 0.11;
  float palm = sdBox(p - vec2(0.12, -0.46), vec2(0.46, 0.3), 0.22);
  float cuff = sdBox(p - vec2(0.12, -0.88), vec2(0.38, 0.08), 0.05);
  float d = min(min(min(finger, k1), min(k2, k3)), min(min(palm, thumb), cuff));
  float front = thumb;
  float line = foldLine(thumb, d, px);
  line = max(line, foldLine(finger, d, px) * step(0.0, front));
  front = min(front, finger);
  line = max(line, foldLine(k1, d, px) * step(0.0, front));
  front = min(front, k1);
  line = max(line, foldLine(k2, d, px) * step(0.0, front));
  front = min(front, k2);
  line = max(line, foldLine(k3, d, px) * step(0.0, front));
  line = max(line, foldLine(cuff, d, px));
  return vec2(d, mix(1.0, 0.45, line));
}

vec2 icon(int kind, vec2 p, float px) {
  if (kind == 4) return vec2(sdStar(p, 0.9, 0.48) - 0.05, 1.0);
  if (kind == 5) return gem(p, px);
  if (kind == 6) return vec2(sdTriangle(p, vec2(-0.4, 0.62), vec2(-0.4, -0.62), vec2(0.68, 0.0)) - 0.12, 1.0);
  if (kind == 7) return vec2(min(sdBox(p - vec2(-0.3, 0.0), vec2(0.18, 0.7), 0.09), sdBox(p - vec2(0.3, 0.0), vec2(0.18, 0.7), 0.09)), 1.0);
  if (kind == 8) return vec2(sdHeart(p), 1.0);
  if (kind == 9) return vec2(abs(sdHeart(p) + H) - H, 1.0);
  if (kind == 10) return lock(p);
  if (kind == 11) {
    float body = sdBox(p - vec2(-0.3, 0.0), vec2(0.48, 0.4), 0.14);
    float lens = sdTriangle(p, vec2(0.34, 0.0), vec2(0.74, 0.3), vec2(0.74, -0.3)) - 0.07;
    return vec2(min(body, lens), 1.0);
  }
  if (kind == 12) return gear(p);
  if (kind == 13) {
    float roof = sdTriangle(p, vec2(0.0, 0.68), vec2(-0.76, 0.04), vec2(0.76, 0.04)) - 0.1;
    float body = sdBox(p - vec2(0.0, -0.38), vec2(0.56, 0.44), 0.08);
    float chimney = sdBox(p - vec2(0.46, 0.5), vec2(0.1, 0.22), 0.04);
    float door = sdBox(p - vec2(0.0, -0.6), vec2(0.15, 0.28), 0.07);
    return vec2(max(min(min(roof, body), chimney), -door), 1.0);
  }
  if (kind == 14) return retry(p);
  if (kind == 15) return share(p);
  if (kind == 16) return gift(p, px);
  if (kind == 17) return vec2(min(sdSegment(p, vec2(-0.56), vec2(0.56)), sdSegment(p, vec2(-0.56, 0.56), vec2(0.56, -0.56))) - H, 1.0);
  if (kind == 18) return silhouette(p);
  if (kind == 19) return vec2(min(sdSegment(p, vec2(-0.62, 0.04), vec2(-0.2, -0.42)), sdSegment(p, vec2(-0.2, -0.42), vec2(0.64, 0.48))) - H, 1.0);
  if (kind == 20) return hand(p, px);
  return vec2(-1.0, 1.0);
}

#endif

// ---- fills ----
// How much of this pixel the fill amount keeps, smoothed over a pixel at the cut.
float fillCoverage(vec2 local, vec2 size) {
  int method = int(vShape.y + 0.5);
  float amount = vShape.z;
  int origin = int(vShape.w + 0.5);
  if (amount >= 1.0) return 1.0;
  if (amount <= 0.0) return 0.0;
  if (method == 0) {
    float x = origin == 1 ? (1.0 - local.x) : local.x;
    return clamp((amount - x) * size.x + 0.5, 0.0, 1.0);
  }
  if (method == 1) {
    float y = origin == 1 ? (1.0 - local.y) : local.y;
    return clamp((amount - y) * size.y + 0.5, 0.0, 1.0);
  }
  // Radial: the angle from the origin's direction, clockwise unless told otherwise; the
  // distance to the nearer cut in pixels along the arc.
  vec2 d = (local - 0.5) * size;
  float start = origin == 0 ? -0.5 * PI : origin == 1 ? 0.0 : origin == 2 ? 0.5 * PI : PI;
  float a = atan(d.y, d.x) - start;
  if (vExtra.z > 0.5) a = -a;
  a = mod(a, 2.0 * PI);
  float end = amount * 2.0 * PI;
  float r = length(d);
  float s = a <= end ? min(a, end - a) * r : -min(a - end, 2.0 * PI - a) * r;
  return clamp(s + 0.5, 0.0, 1.0);
}

// ---- glyphs ----
float glyphAt(vec2 uv, vec2 texel) {
  vec2 lo = vBox.xy - texel * 0.5, hi = vBox.zw + texel * 0.5;
  float inside = step(lo.x, uv.x) * step(lo.y, uv.y) * step(uv.x, hi.x) * step(uv.y, hi.y);
  return texture(uFont, uv).r * inside;
}

void main() {
#if FAMILY >= 2
  vec2 texel = 1.0 / vec2(textureSize(uFont, 0));
  float cover = glyphAt(vLocal, texel);
  float a = vColor.a * cover;
  vec3 rgb = vColor.rgb;
#if FAMILY == 3
  // The glyph grown by the outline width: the most coverage on two rings around the pixel.
  float grown = cover;
  for (int i = 0; i < 16; ++i) {
    float an = float(i) * (PI / 8.0);
    vec2 o = vec2(cos(an), sin(an)) * vOutline * texel;
    grown = max(grown, glyphAt(vLocal + o, texel));
    grown = max(grown, glyphAt(vLocal + o * 0.5, texel));
  }
  float oa = vOutlineColor.a * clamp(grown * 1.5, 0.0, 1.0);
  float total = a + oa * (1.0 - a);
  rgb = total > 0.0 ? (vColor.rgb * a + vOutlineColor.rgb * oa * (1.0 - a)) / total : rgb;
  a = total;
#endif
  if (a <= 0.0) discard;
  fragColor = vec4(rgb, a);
#else
  int kind = int(vShape.x + 0.5);
  vec2 size = vExtra.xy;
  vec2 px = (vLocal - 0.5) * size;  // pixels from the centre
  float halfSize = 0.5 * min(size.x, size.y);
  float d;  // signed distance in pixels, negative inside
  float shade = 1.0;
#if FAMILY == 0
  if (kind == 1) d = sdBox(px, 0.5 * size, clamp(vExtra.w, 0.0, halfSize));
  else if (kind == 2) d = length(px) - halfSize;
  else if (kind == 3) d = abs(length(px) - halfSize * 0.82) - halfSize * 0.16;
  else d = sdBox(px, 0.5 * size, 0.0);
#else
  vec2 ds = icon(kind, px / max(halfSize, 1e-3), halfSize);
  d = ds.x * halfSize;
  shade = ds.y;
#endif
  float coverage = clamp(0.5 - d, 0.0, 1.0) * fillCoverage(vLocal, size);
  if (coverage <= 0.0) discard;
  vec3 rgb = shade <= 1.0 ? vColor.rgb * shade : mix(vColor.rgb, vec3(1.0), shade - 1.0);
  float a = vColor.a;
  if (vOutline > 0.0) {
    float inner = clamp(0.5 - (d + vOutline), 0.0, 1.0);
    rgb = mix(vOutlineColor.rgb, rgb, inner);
    a = mix(vOutlineColor.a, a, inner);
  }
  fragColor = vec4(rgb, a * coverage);
#endif
}
)";

// In shapes and icons the distance d, in window pixels, becomes coverage clamp(0.5 - d, 0, 1):
// -0.5 is solid, 0 is half and 0.5 is gone. An outline lies inside the edge: with a width of 3, a
// pixel at d = -2.5 has the full outline colour, -3 an even mix and -3.5 the plain fill. Icons are
// measured in units of half the shorter side, so in a 40 by 60 rect an icon distance of 0.1 counts
// as 2 pixels; a distance helper that is not in true units would make edges and outlines too soft
// or too sharp.
std::string uiFragmentSource(UiShaderFamily family) {
  // GLSL wants #version ahead of all other code, so the body has no such line and the define comes
  // second; the newline after the number ends the directive. Icons, for instance, gets "#define
  // FAMILY 1". The body tests bare numbers: 0 compiles the plain shapes, 1 the icon functions, 2
  // and up the atlas sampling, and 3 adds the outline rings. Reordering UiShaderFamily without
  // editing those tests would compile the wrong branch. The body's inputs must also keep the
  // names, types and flat qualifiers of the outputs in kUiVertex, or the two stages no longer fit
  // together when linked.
  return "#version 330 core\n#define FAMILY " + std::to_string(static_cast<int>(family)) + "\n" + kUiFragmentBody;
}

// `outlined` counts for glyphs alone. Shapes and icons mix in their outline from the distance they
// already have, so one program draws them with or without it. A glyph has no distance to use: its
// outline is the highest coverage found on two rings of 16 samples, which makes 33 atlas reads per
// pixel instead of 1, and the separate family spares plain text that cost. The Glyphs program
// never looks at the outline width or colour, so outlined text sent to it would lose its outline
// without any error.
UiShaderFamily uiShaderFamily(float kind, bool outlined) {
  // Tested first because 100 is also above 3 and would otherwise be taken for an icon. Exact
  // comparison of floats works here since 100 is represented exactly and callers can pass the
  // constant itself; the shader, by contrast, rounds the kind it receives with int(vShape.x +
  // 0.5). The glyph branches of the body read neither the kind nor the fill method, so a fill
  // amount has no effect on text.
  if (kind == kGlyphKind) return outlined ? UiShaderFamily::OutlinedGlyphs : UiShaderFamily::Glyphs;
  // Family 0 draws 1 as a rounded box, 2 as a circle, 3 as a ring and anything else as a
  // square-cornered box; icon() knows 4 to 20. A kind past those, say 21, goes to Icons, where
  // icon() returns distance -1 everywhere and the whole rect is filled. Adding a simple shape
  // there thus means changing this cut-off too. Both families then apply fillCoverage: amount 0.25
  // at method 0, origin 0 keeps the left 50 pixels of a 200-pixel rect, while a clockwise radial
  // fill from origin 0 starts at the foot and keeps the lower left quarter.
  return kind <= 3.0f ? UiShaderFamily::Shapes : UiShaderFamily::Icons;
}

}  // namespace kelvora::shaders
