#pragma once
/// GLSL 3.30 sources of the renderer's programs. The sprite fragment shader mirrors
/// render/Shading.h (the CPU look) formula for formula.
namespace eng::backend::glsl {

/// Sprites, lines, particles and mask writes: batched DrawVertex input, colour + emission out.
extern const char* const kSpriteVertex;
extern const char* const kSpriteFragment;
/// Soft additive circles into the light map.
extern const char* const kLightVertex;
extern const char* const kLightFragment;
/// Full-screen triangle from gl_VertexID (no vertex buffer).
extern const char* const kScreenVertex;
extern const char* const kSkyFragment;
extern const char* const kBlurFragment;
extern const char* const kCompositeFragment;

}  // namespace eng::backend::glsl
