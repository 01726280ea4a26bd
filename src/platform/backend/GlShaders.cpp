/*
 * Supplies the GPU programs as source strings that work in pairs: the out names and types of a
 * vertex stage must match the in names of the fragment stage linked with it. The sprite and sky
 * stages write colour to output 0 and emission to output 1, which the composite stage combines
 * with light and bloom. Attribute locations are fixed in the text, so the vertex layout set up in
 * C++ has to use the same numbers. Uniforms have no fixed location and are found by name, so
 * renaming one here also means changing its lookup.
 */
#include "platform/backend/GlShaders.h"

namespace eng::backend::glsl {

// The two rows form a 2D affine transform applied to (x, y, 1): with uRow0 = (0.1, 0, -1), x = 10
// lands at clip 0 and x = 20 at 1. vRect and vAtlas are flat, taking one vertex's value for the
// whole triangle, because the fragment stage needs the exact rectangle. When vEx.w is set it
// repeats the picture inside vRect: start 0.5, width 0.25 and vUV.x = 2.4 give 0.5 + 0.4 * 0.25 =
// 0.6.
const char* const kSpriteVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aFx;
layout(location = 4) in vec4 aEx;
layout(location = 5) in vec4 aRect;
layout(location = 6) in vec4 aAtlas;
uniform vec3 uRow0;
uniform vec3 uRow1;
out vec2 vUV;
out vec4 vColor;
out vec4 vFx;
out vec4 vEx;
flat out vec4 vRect;
flat out vec4 vAtlas;
void main() {
  vec3 p = vec3(aPos, 1.0);
  gl_Position = vec4(dot(uRow0, p), dot(uRow1, p), 0.0, 1.0);
  vUV = aUV;
  vColor = aColor;
  vFx = aFx;
  vEx = aEx;
  vRect = aRect;
  vAtlas = aAtlas;
}
)";

// Shader ids: 0 Sprite, 1 World, 2 Decal, 3 Additive (ShaderKind).
const char* const kSpriteFragment = R"(#version 330 core
in vec2 vUV;
in vec4 vColor;
in vec4 vFx;
in vec4 vEx;
flat in vec4 vRect;
flat in vec4 vAtlas;
uniform sampler2D uTex;
uniform sampler2D uAux;
uniform int uHasTex;
uniform int uHasAux;
uniform int uLinear;
uniform int uShader;
uniform int uMaskWrite;
uniform int uAdditive;
uniform float uCutoff;
uniform float uTime;
layout(location = 0) out vec4 oColor;
layout(location = 1) out vec4 oEmission;

float texelNoise(ivec2 p, float seed) {
  uint s = uint(floor(max(seed, 0.0) + 0.5));
  uint h = uint(p.x) * 0x8da6b343u ^ uint(p.y) * 0xd8163841u ^ s * 0xcb1ab31fu;
  h ^= h >> 13u;
  h *= 0x5bd1e995u;
  h ^= h >> 15u;
  return float(h & 0xFFFFu) / 65535.0;
}
vec3 heatRamp(float t) {
  vec3 h = mix(vec3(0.60, 0.05, 0.0), vec3(1.0, 0.42, 0.05), smoothstep(0.0, 0.4, t));
  h = mix(h, vec3(1.0, 0.80, 0.35), smoothstep(0.45, 0.85, t));
  return mix(h, vec3(1.0, 0.98, 0.90), smoothstep(0.8, 1.0, t));
}
ivec2 texelOf(vec2 uv, ivec2 size) { return clamp(ivec2(floor(uv * vec2(size))), ivec2(0), size - 1); }

void main() {
  vec2 uv = vUV;
  if (vEx.w > 0.5) uv = vRect.xy + fract(vUV) * vRect.zw;
  vec4 tex = vec4(1.0);
  ivec2 texel = ivec2(0);
  if (uHasTex == 1) {
    if (vAtlas.z > 0.0) {
      // a picture in an atlas page: its texel as on its own texture, fetched from its room
      texel = texelOf(uv, ivec2(vAtlas.zw));
      tex = texelFetch(uTex, texel + ivec2(vAtlas.xy), 0);
    } else {
      ivec2 ts = textureSize(uTex, 0);
      texel = texelOf(uv, ts);
      tex = uLinear == 1 ? texture(uTex, uv) : texelFetch(uTex, texel, 0);
    }
  }
  if (uMaskWrite == 1) {
    if (tex.a <= uCutoff) discard;
    oColor = vec4(0.0);
    oEmission = vec4(0.0);
    return;
  }
  float melt = 1.0;
  if (uHasAux == 1) {
    vec4 m = texelFetch(uAux, texelOf(uv, textureSize(uAux, 0)), 0);
    melt = max(m.r, max(m.g, m.b)) * m.a;
  }
  vec4 c = tex * vColor;
  vec3 emission = vec3(0.0);
  if (uShader == 1) {
    float n = texelNoise(texel, vFx.w);
    float burn = clamp(vFx.z, 0.0, 1.0);
    float blot = smoothstep(0.0, 1.0, clamp(burn * 1.6 - n * 0.6, 0.0, 1.0));
    vec3 charCol = vec3(0.05, 0.04, 0.035) + c.rgb * 0.08;
    c.rgb = mix(c.rgb, charCol, blot * 0.97);
    float fr = clamp(vFx.y, 0.0, 1.0);
    float lum = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    vec3 frost = mix(vec3(0.62, 0.78, 0.95), vec3(0.92, 0.97, 1.0), lum) + vec3(0.05 * n);
    c.rgb *= mix(vec3(1.0), vec3(0.85, 0.93, 1.05), fr);
    c.rgb = mix(c.rgb, frost, fr * 0.85);
    if (fr > 0.25 && n > 0.94) c.rgb = mix(c.rgb, vec3(1.0), fr * 0.6);
    float I = clamp(vFx.x, 0.0, 3.0);
    vec3 heat = heatRamp(clamp(I / 3.0, 0.0, 1.0) * melt);
    float amount = clamp(I * 0.5, 0.0, 0.9) * melt;
    c.rgb = c.rgb * (1.0 - amount * 0.5) + heat * amount;
    emission = heat * amount;
  } else if (uShader == 2) {
    float n = texelNoise(texel, 7.0);
    c.a *= clamp(vEx.z * 1.25 - n * 0.25, 0.0, 1.0);
  } else if (uShader == 3) {
    float pulse = vFx.x > 0.0 ? 0.85 + 0.15 * sin(uTime * vFx.x * 6.2831853) : 1.0;
    c.rgb *= pulse * vFx.y;
    emission = c.rgb;
  }
  if (uAdditive == 1 && uShader != 3) emission = c.rgb * 0.6;
  c = clamp(c, 0.0, 1.0);
  if (c.a <= 0.0) discard;
  oColor = c;
  oEmission = vec4(clamp(emission, 0.0, 1.0), c.a);
}
)";

// Reads the same attribute numbers as the sprite stage but leaves out 2, 5 and 6, taking the
// colour from aFx and the radii from aEx. aUV is a position relative to the light's centre, where
// length 1 is the outer radius.
const char* const kLightVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 3) in vec4 aFx;
layout(location = 4) in vec4 aEx;
uniform vec3 uRow0;
uniform vec3 uRow1;
out vec2 vLocal;
out vec3 vColor;
out vec2 vRadii;
void main() {
  vec3 p = vec3(aPos, 1.0);
  gl_Position = vec4(dot(uRow0, p), dot(uRow1, p), 0.0, 1.0);
  vLocal = aUV;
  vColor = aFx.rgb;
  vRadii = aEx.xy;
}
)";

// Full strength up to the inner radius (y), fading to zero at the outer one (x); squaring f makes
// the tail softer. With radii 4 and 2, a point at local length 0.75 has d = 3, f = 0.5 and a
// quarter of the colour. Beyond the outer radius the result is black, so a quad's corners add
// nothing. The inner radius must stay below the outer one, since smoothstep is undefined
// otherwise.
const char* const kLightFragment = R"(#version 330 core
in vec2 vLocal;
in vec3 vColor;
in vec2 vRadii;
out vec4 oColor;
void main() {
  float d = length(vLocal) * vRadii.x;
  float f = 1.0 - smoothstep(vRadii.y, vRadii.x, d);
  oColor = vec4(vColor * f * f, 1.0);
}
)";

// Vertex ids 0, 1 and 2 give p = (0,0), (2,0) and (0,2), hence clip corners (-1,-1), (3,-1) and
// (-1,3). The part inside the window has vUV from 0 to 1 with y upwards. Draw exactly three
// vertices starting at 0.
const char* const kScreenVertex = R"(#version 330 core
out vec2 vUV;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUV = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// A calm daytime sky: deep blue at the top easing into a pale haze at the horizon.
const char* const kSkyFragment = R"(#version 330 core
in vec2 vUV;
layout(location = 0) out vec4 oColor;
layout(location = 1) out vec4 oEmission;
void main() {
  float t = clamp(vUV.y, 0.0, 1.0);
  vec3 horizon = vec3(0.82, 0.91, 0.97);
  vec3 mid = vec3(0.52, 0.74, 0.93);
  vec3 top = vec3(0.30, 0.52, 0.85);
  vec3 c = t < 0.45 ? mix(horizon, mid, smoothstep(0.0, 0.45, t)) : mix(mid, top, smoothstep(0.45, 1.0, t));
  oColor = vec4(c, 1.0);
  oEmission = vec4(0.0, 0.0, 0.0, 1.0);
}
)";

// One direction of a separable nine-tap blur; uStep is the offset between taps, so a round blur
// takes one pass along each axis. The centre weight plus twice the other four is about 1, which
// keeps the overall brightness.
const char* const kBlurFragment = R"(#version 330 core
in vec2 vUV;
uniform sampler2D uSrc;
uniform vec2 uStep;
out vec4 oColor;
void main() {
  const float w[5] = float[](0.227027, 0.1945946, 0.1216216, 0.054054, 0.016216);
  vec3 c = texture(uSrc, vUV).rgb * w[0];
  for (int i = 1; i < 5; ++i) {
    c += texture(uSrc, vUV + uStep * float(i)).rgb * w[i];
    c += texture(uSrc, vUV - uStep * float(i)).rgb * w[i];
  }
  oColor = vec4(c, 1.0);
}
)";

// Emission fills in only what the light leaves dark: scene 0.8, light 0.25 and emission 0.5 give
// 0.2 + 0.375 = 0.575, while full light adds none. Bloom comes after lighting so that darkness
// does not dim it. The vignette distance r is 1 in the corners at any aspect ratio.
const char* const kCompositeFragment = R"(#version 330 core
in vec2 vUV;
uniform sampler2D uScene;
uniform sampler2D uEmission;
uniform sampler2D uLight;
uniform sampler2D uBloomTex;
uniform int uLit;
uniform float uBloom;
uniform float uVignette;
uniform float uAspect;
out vec4 oColor;
void main() {
  vec4 s = texture(uScene, vUV);
  vec3 c = s.rgb;
  if (uLit == 1) {
    vec3 L = texture(uLight, vUV).rgb;
    vec3 e = texture(uEmission, vUV).rgb;
    c = c * L + e * clamp(vec3(1.0) - L, 0.0, 1.0);
  }
  if (uBloom > 0.0) c += texture(uBloomTex, vUV).rgb * uBloom;
  if (uVignette > 0.0) {
    vec2 d = (vUV - 0.5) * vec2(uAspect, 1.0);
    float r = length(d) / length(vec2(uAspect, 1.0) * 0.5);
    c *= 1.0 - uVignette * smoothstep(0.45, 1.05, r);
  }
  oColor = vec4(clamp(c, 0.0, 1.0), s.a);
}
)";

}  // namespace eng::backend::glsl
