#pragma once
/// The per-pixel look of the shaders, on the CPU. The GL fragment shader (backend/GlShaders.cpp)
/// computes the same formulas, so icons drawn here look like the game.
#include <cmath>
#include <cstdint>

#include "platform/core/Math.h"
#include "platform/render/Material.h"

namespace eng::shading {

/// A repeatable pseudo-random value in 0..1 for one texel and seed (pixel-sized patterns). The
/// seed is rounded: an interpolated 345 may arrive as 344.99997.
inline float texelNoise(int x, int y, float seed) {
  uint32_t s = uint32_t(std::floor(std::max(seed, 0.f) + 0.5f));
  uint32_t h = uint32_t(x) * 0x8da6b343u ^ uint32_t(y) * 0xd8163841u ^ s * 0xcb1ab31fu;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return float(h & 0xFFFFu) / 65535.f;
}

inline float smooth(float e0, float e1, float x) { return mathf::smoothStepEdges(e0, e1, x); }
inline float mixf(float a, float b, float t) { return a + (b - a) * t; }

/// Heat colour from dull red through orange to white for t in 0..1.
inline Color heatRamp(float t) {
  Color h = Color::lerp({0.60f, 0.05f, 0.0f}, {1.0f, 0.42f, 0.05f}, smooth(0.0f, 0.4f, t));
  h = Color::lerp(h, {1.0f, 0.80f, 0.35f}, smooth(0.45f, 0.85f, t));
  return Color::lerp(h, {1.0f, 0.98f, 0.90f}, smooth(0.8f, 1.0f, t));
}

struct Fragment {
  Color color;
  Color emission{0, 0, 0, 0};
};

/// tex: sampled texel; vcol: vertex colour; fx, ex: the vertex values (see DrawVertex); texel:
/// the texel's integer coordinates; melt: the glow map's strength there (1 without a map).
inline Fragment shade(ShaderKind kind, Color tex, Color vcol, const float* fx, const float* ex, int tx, int ty,
                      float melt, float time) {
  Fragment f;
  Color c = tex * vcol;
  switch (kind) {
    case ShaderKind::Sprite: break;
    case ShaderKind::World: {
      float n = texelNoise(tx, ty, fx[3]);
      // char: patchy at first, solid black-brown when fully burnt
      float burn = mathf::clamp01(fx[2]);
      float blot = smooth(0.f, 1.f, mathf::clamp01(burn * 1.6f - n * 0.6f));
      Color charCol{0.05f + c.r * 0.08f, 0.04f + c.g * 0.08f, 0.035f + c.b * 0.08f};
      float k = blot * 0.97f;
      c = {mixf(c.r, charCol.r, k), mixf(c.g, charCol.g, k), mixf(c.b, charCol.b, k), c.a};
      // frost: bluish white, a few glinting texels
      float fr = mathf::clamp01(fx[1]);
      float lum = c.r * 0.299f + c.g * 0.587f + c.b * 0.114f;
      Color frost{mixf(0.62f, 0.92f, lum) + 0.05f * n, mixf(0.78f, 0.97f, lum) + 0.05f * n,
                  mixf(0.95f, 1.0f, lum) + 0.05f * n};
      c = {c.r * mixf(1.f, 0.85f, fr), c.g * mixf(1.f, 0.93f, fr), c.b * mixf(1.f, 1.05f, fr), c.a};
      k = fr * 0.85f;
      c = {mixf(c.r, frost.r, k), mixf(c.g, frost.g, k), mixf(c.b, frost.b, k), c.a};
      if (fr > 0.25f && n > 0.94f) {
        k = fr * 0.6f;
        c = {mixf(c.r, 1.f, k), mixf(c.g, 1.f, k), mixf(c.b, 1.f, k), c.a};
      }
      // glow: heat colour added where the glow map allows
      float I = std::clamp(fx[0], 0.f, 3.f);
      Color heat = heatRamp(mathf::clamp01(I / 3.f) * melt);
      float amount = std::clamp(I * 0.5f, 0.f, 0.9f) * melt;
      c = {c.r * (1.f - amount * 0.5f) + heat.r * amount, c.g * (1.f - amount * 0.5f) + heat.g * amount,
           c.b * (1.f - amount * 0.5f) + heat.b * amount, c.a};
      f.emission = {heat.r * amount * c.a, heat.g * amount * c.a, heat.b * amount * c.a, c.a};
      break;
    }
    case ShaderKind::Decal: {
      float n = texelNoise(tx, ty, 7.f);
      c.a *= mathf::clamp01(ex[2] * 1.25f - n * 0.25f);
      break;
    }
    case ShaderKind::Additive: {
      float pulse = fx[0] > 0 ? 0.85f + 0.15f * std::sin(time * fx[0] * 6.2831853f) : 1.f;
      float k = pulse * fx[1];
      c = {c.r * k, c.g * k, c.b * k, c.a};
      f.emission = {c.r * c.a, c.g * c.a, c.b * c.a, c.a};
      break;
    }
  }
  f.color = {mathf::clamp01(c.r), mathf::clamp01(c.g), mathf::clamp01(c.b), mathf::clamp01(c.a)};
  return f;
}

}  // namespace eng::shading
