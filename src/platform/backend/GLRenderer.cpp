/*
 * Draws DrawLists with OpenGL. beginFrame comes first in a frame: it rebuilds the GL objects when
 * the context has changed, frees textures released since the last frame and resets the statistics.
 * drawView then renders the world batches off screen into a colour and an emission texture, adds
 * up the lights at half size, blurs the emission at quarter size, composites the result into the
 * window and draws the UI batches on top. Textures are uploaded on first use and again when their
 * version or size changes. Nothing is drawn while the programs are not ready.
 */
#include "platform/backend/GLRenderer.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/backend/GlShaders.h"
#include "platform/core/Log.h"
#include "platform/render/DrawList.h"
#include "platform/render/TextureAtlas.h"

namespace eng::backend {
namespace {

// Points at the renderer's list while one exists. A release only notes the id; the GL texture is
// deleted in beginFrame, where the right context is known to be current.
std::vector<uint64_t>* g_released = nullptr;
void onTextureReleased(uint64_t id) {
  if (g_released) g_released->push_back(id);
}

GLuint compileShader(GLenum type, const char* src, const char* name) {
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    // The buffer is zeroed and one byte is held back, so the text always ends in a null.
    glGetShaderInfoLog(s, sizeof log - 1, nullptr, log);
    Log::error(std::string("Shader ") + name + " does not compile: " + log);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

// A linked program with a cache of its uniform locations. The cache belongs to this id, so both
// are replaced together when the context changes.
struct Program {
  GLuint id = 0;
  std::unordered_map<std::string, GLint> locs;
  bool make(const char* vs, const char* fs, const char* name) {
    GLuint v = compileShader(GL_VERTEX_SHADER, vs, name), f = compileShader(GL_FRAGMENT_SHADER, fs, name);
    if (!v || !f) return false;
    id = glCreateProgram();
    glAttachShader(id, v);
    glAttachShader(id, f);
    glLinkProgram(id);
    // The linked program no longer needs the shaders; GL keeps them until the program lets go of
    // them.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (!ok) {
      char log[2048] = {};
      glGetProgramInfoLog(id, sizeof log - 1, nullptr, log);
      Log::error(std::string("Program ") + name + " does not link: " + log);
      return false;
    }
    return true;
  }
  GLint u(const char* n) {
    auto it = locs.find(n);
    if (it != locs.end()) return it->second;
    GLint l = glGetUniformLocation(id, n);
    // A name the program does not use is cached as -1, which glUniform calls silently ignore.
    locs.emplace(n, l);
    return l;
  }
};

// What GL was last given for a texture. texture() compares it with the Texture to decide whether
// to upload.
struct GlTex {
  GLuint id = 0;
  uint32_t version = 0;
  int w = 0, h = 0;
  FilterMode filter = FilterMode::Point;
};

// Off-screen buffers for one view size. The world is drawn at full size, lights at half and bloom
// at a quarter: a 1280 x 720 view has 640 x 360 lights and 320 x 180 bloom.
struct Target {
  int w = 0, h = 0;
  GLuint fbo = 0, color = 0, emission = 0, depthStencil = 0;
  int lw = 0, lh = 0;
  GLuint lightFbo = 0, lightTex = 0;
  int bw = 0, bh = 0;
  GLuint bloomFbo[2] = {0, 0}, bloomTex[2] = {0, 0};
  uint64_t lastUse = 0;
};

GLuint makeTexture(int w, int h, GLenum internal, GLenum type, GLenum filter) {
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glTexImage2D(GL_TEXTURE_2D, 0, GLint(internal), w, h, 0, GL_RGBA, type, nullptr);
  // The minifying filter has to be set: GL's default expects mipmaps, and without them the texture
  // would be incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GLint(filter));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GLint(filter));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return t;
}

GLuint makeFbo(std::initializer_list<GLuint> colors, GLuint depthStencil = 0) {
  GLuint f = 0;
  glGenFramebuffers(1, &f);
  glBindFramebuffer(GL_FRAMEBUFFER, f);
  GLenum i = 0;
  // Textures take colour attachments 0, 1 and so on in list order, so the order has to match the
  // shader outputs.
  for (GLuint c : colors) glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + i++, GL_TEXTURE_2D, c, 0);
  if (depthStencil) glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) Log::error("Off-screen target incomplete");
  return f;
}

// The vertex array remembers the attribute pointers and the index buffer, so later frames only
// refill the buffers. Locations 0 to 6 must agree with the shaders' inputs.
void setupVertexLayout(GLuint vao, GLuint vbo, GLuint ebo) {
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo);
  const GLsizei st = sizeof(DrawVertex);
  auto at = [](size_t off) { return reinterpret_cast<const void*>(off); };
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, st, at(offsetof(DrawVertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, st, at(offsetof(DrawVertex, u)));
  glEnableVertexAttribArray(2);
  // Normalized: a colour byte of 255 reaches the shader as 1.0.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, st, at(offsetof(DrawVertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, st, at(offsetof(DrawVertex, fx)));
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, st, at(offsetof(DrawVertex, ex)));
  glEnableVertexAttribArray(5);
  glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, st, at(offsetof(DrawVertex, rect)));
  glEnableVertexAttribArray(6);
  glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, st, at(offsetof(DrawVertex, atlas)));
  // Unbound so that later index buffer bindings do not change this vertex array.
  glBindVertexArray(0);
}

}  // namespace

// Holds the GL state of one context. The handles mean nothing in another context, which is why
// beginFrame calls forget and init when it finds a different one.
struct GLRenderer::Impl {
  void* context = nullptr;
  bool ok = false;
  Program sprite, light, sky, blur, composite;
  GLuint vao = 0, vbo = 0, ebo = 0, lightVao = 0, lightVbo = 0, lightEbo = 0, emptyVao = 0, white = 0;
  std::unordered_map<uint64_t, GlTex> textures;
  std::vector<uint64_t> released;
  std::vector<Target> targets;
  uint64_t frame = 0;
  Stats stats;

  // Stops at the first program that fails; ok then stays false and drawView does nothing until the
  // context changes.
  bool init() {
    if (!sprite.make(glsl::kSpriteVertex, glsl::kSpriteFragment, "sprite")) return false;
    if (!light.make(glsl::kLightVertex, glsl::kLightFragment, "light")) return false;
    if (!sky.make(glsl::kScreenVertex, glsl::kSkyFragment, "sky")) return false;
    if (!blur.make(glsl::kScreenVertex, glsl::kBlurFragment, "blur")) return false;
    if (!composite.make(glsl::kScreenVertex, glsl::kCompositeFragment, "composite")) return false;
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ebo);
    setupVertexLayout(vao, vbo, ebo);
    glGenVertexArrays(1, &lightVao);
    glGenBuffers(1, &lightVbo);
    glGenBuffers(1, &lightEbo);
    setupVertexLayout(lightVao, lightVbo, lightEbo);
    // The full-screen passes draw three vertices without attributes, but a core profile still
    // wants a vertex array bound.
    glGenVertexArrays(1, &emptyVao);
    // One white pixel, bound wherever a batch or pass has no texture of its own.
    uint8_t px[4] = {255, 255, 255, 255};
    glGenTextures(1, &white);
    glBindTexture(GL_TEXTURE_2D, white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return true;
  }

  /// Forgets every handle (they died with their context).
  void forget() {
    // The names are dropped without glDelete calls, which would act on the new context and could
    // delete unrelated objects with the same numbers.
    sprite = light = sky = blur = composite = Program{};
    vao = vbo = ebo = lightVao = lightVbo = lightEbo = emptyVao = white = 0;
    textures.clear();
    released.clear();
    targets.clear();
  }

  // Returns the GL texture for t, uploading what is out of date. It binds to the active texture
  // unit, so a caller picks the unit first. Null gives the white texture and binds nothing.
  GLuint texture(const Texture* t) {
    if (!t) return white;
    GlTex& g = textures[t->id()];
    bool fresh = g.id == 0;
    if (fresh) glGenTextures(1, &g.id);
    glBindTexture(GL_TEXTURE_2D, g.id);
    if (fresh || g.version != t->version() || g.w != t->width() || g.h != t->height()) {
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      TextureAtlas::Region r;
      // A new texture or a new size needs fresh storage; the other branches write into the storage
      // already there.
      if (fresh || g.w != t->width() || g.h != t->height()) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width(), t->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     t->pixels().data());
        stats.uploadedPixels += long(t->width()) * t->height();
      } else if (TextureAtlas::pageChangedSince(*t, g.version, r)) {
        // only the part that changed (an atlas page takes one picture's damage at a time)
        if (r.w > 0 && r.h > 0) {
          // Lets GL step over the rest of each page row. For a page 1024 wide and a region at (10,
          // 2), reading starts at pixel 2 x 1024 + 10 = 2058.
          glPixelStorei(GL_UNPACK_ROW_LENGTH, t->width());
          glTexSubImage2D(GL_TEXTURE_2D, 0, r.x, r.y, r.w, r.h, GL_RGBA, GL_UNSIGNED_BYTE,
                          t->pixels().data() + size_t(r.y) * size_t(t->width()) + size_t(r.x));
          // Back to 0, or the next full upload would be read with this page's row length.
          glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
          stats.uploadedPixels += long(r.w) * r.h;
        }
      } else {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, t->width(), t->height(), GL_RGBA, GL_UNSIGNED_BYTE,
                        t->pixels().data());
        stats.uploadedPixels += long(t->width()) * t->height();
      }
      // Recorded even when the changed region was empty, so the same version is not examined
      // again.
      g.version = t->version();
      g.w = t->width();
      g.h = t->height();
      ++stats.textureUploads;
    }
    // Kept apart from the upload, so switching the filter costs no pixel transfer.
    if (fresh || g.filter != t->filter) {
      GLint f = t->filter == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      g.filter = t->filter;
    }
    return g.id;
  }

  void freeTarget(Target& t) {
    glDeleteFramebuffers(1, &t.fbo);
    glDeleteFramebuffers(1, &t.lightFbo);
    glDeleteFramebuffers(2, t.bloomFbo);
    GLuint texs[] = {t.color, t.emission, t.lightTex, t.bloomTex[0], t.bloomTex[1]};
    glDeleteTextures(5, texs);
    glDeleteRenderbuffers(1, &t.depthStencil);
  }

  // Finds or makes the buffers for a view size. Views of equal size share them, which works
  // because drawView composites into the window before it returns. The reference holds only until
  // the next call, which may grow the vector or erase from it.
  Target& target(int w, int h) {
    for (auto& t : targets)
      if (t.w == w && t.h == h) {
        t.lastUse = frame;
        return t;
      }
    if (targets.size() >= 4) {  // cameras of many sizes: drop the least recently used
      // With lastUse 7, 9, 3 and 9, the target last used in frame 3 goes.
      auto lru = std::min_element(targets.begin(), targets.end(),
                                  [](const Target& a, const Target& b) { return a.lastUse < b.lastUse; });
      freeTarget(*lru);
      targets.erase(lru);
    }
    Target t;
    t.w = w;
    t.h = h;
    t.lastUse = frame;
    // Colour is sampled at its own size, so nearest is exact; emission is linear because the blur
    // reads it into a quarter-size target.
    t.color = makeTexture(w, h, GL_RGBA8, GL_UNSIGNED_BYTE, GL_NEAREST);
    t.emission = makeTexture(w, h, GL_RGBA8, GL_UNSIGNED_BYTE, GL_LINEAR);
    glGenRenderbuffers(1, &t.depthStencil);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depthStencil);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    t.fbo = makeFbo({t.color, t.emission}, t.depthStencil);
    // The floor matters for tiny views: a width of 1 halves to 0, which gives no usable texture.
    t.lw = std::max(1, w / 2);
    t.lh = std::max(1, h / 2);
    // Floating point lets overlapping lights add up beyond 1 without being cut off.
    t.lightTex = makeTexture(t.lw, t.lh, GL_RGBA16F, GL_FLOAT, GL_LINEAR);
    t.lightFbo = makeFbo({t.lightTex});
    t.bw = std::max(1, w / 4);
    t.bh = std::max(1, h / 4);
    for (int i = 0; i < 2; ++i) {
      t.bloomTex[i] = makeTexture(t.bw, t.bh, GL_RGBA8, GL_UNSIGNED_BYTE, GL_LINEAR);
      t.bloomFbo[i] = makeFbo({t.bloomTex[i]});
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    targets.push_back(t);
    return targets.back();
  }

  // The program must already be in use, since glUniform writes to the current one.
  void viewRows(Program& p, const Affine2& m) {
    glUniform3f(p.u("uRow0"), m.a, m.c, m.tx);
    glUniform3f(p.u("uRow1"), m.b, m.d, m.ty);
  }

  // Draws batches from up to but not including to. drawView uses it for the world and again for
  // the UI, after filling the vertex and index buffers that both ranges share.
  void drawBatches(const DrawList& list, size_t from, size_t to) {
    if (from >= to) return;
    glUseProgram(sprite.id);
    viewRows(sprite, list.worldToClip);
    glUniform1i(sprite.u("uTex"), 0);
    glUniform1i(sprite.u("uAux"), 1);
    glUniform1f(sprite.u("uTime"), list.time);
    glBindVertexArray(vao);
    glEnable(GL_BLEND);
    for (size_t i = from; i < to; ++i) {
      const DrawBatch& b = list.batches[i];
      const DrawState& s = b.state;
      if (b.clearStencil) {
        // glClear obeys the stencil mask, and an Inside or Outside batch before this one left it
        // at 0, which would turn the clear into nothing.
        glStencilMask(0xFF);
        glClear(GL_STENCIL_BUFFER_BIT);
      }
      // The unit is chosen before texture() runs, because an upload there binds to whichever unit
      // is active.
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, texture(s.texture));
      glUniform1i(sprite.u("uHasTex"), s.texture ? 1 : 0);
      glUniform1i(sprite.u("uLinear"), s.texture && s.texture->filter == FilterMode::Bilinear ? 1 : 0);
      glActiveTexture(GL_TEXTURE1);
      glBindTexture(GL_TEXTURE_2D, s.aux ? texture(s.aux) : white);
      glUniform1i(sprite.u("uHasAux"), s.aux ? 1 : 0);
      glUniform1i(sprite.u("uShader"), int(s.shader));
      glUniform1i(sprite.u("uAdditive"), s.blend == BlendMode::Additive ? 1 : 0);
      glUniform1i(sprite.u("uMaskWrite"), s.stencil == StencilOp::Write ? 1 : 0);
      glUniform1f(sprite.u("uCutoff"), s.alphaCutoff);
      // Additive adds source x alpha to what is there and leaves the target's alpha alone: 0.5 at
      // alpha 0.5 over 0.2 gives 0.45. Normal blending accumulates alpha as coverage, so 0.5 over
      // 0.5 gives 0.75.
      if (s.blend == BlendMode::Additive) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
      else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      switch (s.stencil) {
        case StencilOp::Off:
          glDisable(GL_STENCIL_TEST);
          glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
          break;
        // The mask shape writes its reference value into the stencil and stays invisible, as
        // colour writes are off.
        case StencilOp::Write:
          glEnable(GL_STENCIL_TEST);
          glStencilMask(0xFF);
          glStencilFunc(GL_ALWAYS, s.stencilRef, 0xFF);
          glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
          glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
          break;
        // Both cases only read the stencil, with writes masked off: Inside draws where the value
        // equals the reference, Outside where it differs.
        case StencilOp::Inside:
        case StencilOp::Outside:
          glEnable(GL_STENCIL_TEST);
          glStencilMask(0);
          glStencilFunc(s.stencil == StencilOp::Inside ? GL_EQUAL : GL_NOTEQUAL, s.stencilRef, 0xFF);
          glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
          glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
          break;
      }
      // GL wants a byte offset: firstIndex 6 becomes 24.
      glDrawElements(GL_TRIANGLES, GLsizei(b.indexCount), GL_UNSIGNED_INT,
                     reinterpret_cast<const void*>(uintptr_t(b.firstIndex) * sizeof(uint32_t)));
      ++stats.batches;
      ++stats.glDrawCalls;
    }
    // The masks also apply to clears, so leaving them closed would spoil the light clear that
    // follows and the next view's.
    glDisable(GL_STENCIL_TEST);
    glStencilMask(0xFF);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glActiveTexture(GL_TEXTURE0);
  }

  // Fills the light texture: ambient light is the clear colour, and the lights are added on top in
  // a single draw. Without lights the ambient clear is still needed, so the early return comes
  // after it.
  void drawLights(const DrawList& list, Target& t) {
    glBindFramebuffer(GL_FRAMEBUFFER, t.lightFbo);
    glViewport(0, 0, t.lw, t.lh);
    GLfloat amb[4] = {list.ambient.r, list.ambient.g, list.ambient.b, 1};
    glClearBufferfv(GL_COLOR, 0, amb);
    if (list.lights.empty()) return;
    std::vector<DrawVertex> v;
    std::vector<uint32_t> idx;
    for (const LightItem& l : list.lights) {
      uint32_t base = uint32_t(v.size());
      // A square around each light, with u and v from -1 to 1 as the offset from its centre. A
      // light at (3, 4) with radius 2 spans (1, 2) to (5, 6).
      const Vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
      for (Vec2 c : corners) {
        DrawVertex d;
        d.x = l.position.x + c.x * l.radius;
        d.y = l.position.y + c.y * l.radius;
        d.u = c.x;
        d.v = c.y;
        d.fx[0] = l.color.r;
        d.fx[1] = l.color.g;
        d.fx[2] = l.color.b;
        d.ex[0] = l.radius;
        d.ex[1] = l.innerRadius;
        v.push_back(d);
      }
      // Two triangles per square. The second light starts at vertex 4 and gets 4, 5, 6, 4, 6, 7.
      for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) idx.push_back(base + i);
    }
    glUseProgram(light.id);
    viewRows(light, list.worldToClip);
    glBindVertexArray(lightVao);
    glBindBuffer(GL_ARRAY_BUFFER, lightVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * sizeof(DrawVertex)), v.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, lightEbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * sizeof(uint32_t)), idx.data(), GL_STREAM_DRAW);
    glEnable(GL_BLEND);
    // Plain addition: ambient 0.2 with lights of 0.5 and 0.6 makes 1.3.
    glBlendFunc(GL_ONE, GL_ONE);
    glDrawElements(GL_TRIANGLES, GLsizei(idx.size()), GL_UNSIGNED_INT, nullptr);
    ++stats.glDrawCalls;
  }

  // Blurs in one direction, given by the step between samples; the other component is 0. The
  // caller turns blending off and binds emptyVao first.
  void blurPass(GLuint src, GLuint dstFbo, int w, int h, float sx, float sy) {
    glBindFramebuffer(GL_FRAMEBUFFER, dstFbo);
    glViewport(0, 0, w, h);
    glUseProgram(blur.id);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, src);
    glUniform1i(blur.u("uSrc"), 0);
    glUniform2f(blur.u("uStep"), sx, sy);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.glDrawCalls;
  }

  void drawView(const DrawList& list, int x, int y) {
    int w = list.targetWidth, h = list.targetHeight;
    Target& t = target(w, h);
    // Bound before the buffers because the index buffer binding is stored in the current vertex
    // array.
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(list.vertices.size() * sizeof(DrawVertex)), list.vertices.data(),
                 GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(list.indices.size() * sizeof(uint32_t)), list.indices.data(),
                 GL_STREAM_DRAW);
    // Other code may have left these on. A scissor rectangle would also cut the clears below.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);

    // the world, off screen
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    const GLenum bufs[2] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1};
    glDrawBuffers(2, bufs);
    glViewport(0, 0, w, h);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilMask(0xFF);
    // Only the Color mode gives an opaque background; otherwise alpha starts at 0 where nothing is
    // drawn.
    GLfloat bg[4] = {0, 0, 0, 0};
    if (list.clearMode == CameraClear::Color) {
      bg[0] = list.background.r;
      bg[1] = list.background.g;
      bg[2] = list.background.b;
      bg[3] = 1;
    }
    const GLfloat none[4] = {0, 0, 0, 0};
    // Each attachment is cleared on its own, so the background colour does not end up in the
    // emission and glow.
    glClearBufferfv(GL_COLOR, 0, bg);
    glClearBufferfv(GL_COLOR, 1, none);
    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (list.clearMode == CameraClear::Sky) {
      glDisable(GL_BLEND);
      glUseProgram(sky.id);
      glBindVertexArray(emptyVao);
      glDrawArrays(GL_TRIANGLES, 0, 3);
      ++stats.glDrawCalls;
    }
    // UI batches are left for the end, so lighting, bloom and vignette do not touch them.
    drawBatches(list, 0, list.worldBatchEnd());

    if (list.lit) drawLights(list, t);
    bool bloom = list.bloom > 0;
    if (bloom) {
      glDisable(GL_BLEND);
      glBindVertexArray(emptyVao);
      // Across first, then down. Two textures are needed because a pass cannot read the one it
      // draws into; the finished blur is in bloomTex[1].
      blurPass(t.emission, t.bloomFbo[0], t.bw, t.bh, 1.f / float(t.bw), 0);
      blurPass(t.bloomTex[0], t.bloomFbo[1], t.bw, t.bh, 0, 1.f / float(t.bh));
    }

    // into the window
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDrawBuffer(GL_BACK);
    glViewport(x, y, w, h);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(composite.id);
    glBindVertexArray(emptyVao);
    // Passes that were skipped leave old contents in their textures, so white is bound in their
    // place.
    GLuint units[4] = {t.color, t.emission, list.lit ? t.lightTex : white, bloom ? t.bloomTex[1] : white};
    const char* names[4] = {"uScene", "uEmission", "uLight", "uBloomTex"};
    for (int i = 0; i < 4; ++i) {
      glActiveTexture(GLenum(GL_TEXTURE0 + i));
      glBindTexture(GL_TEXTURE_2D, units[i]);
      glUniform1i(composite.u(names[i]), i);
    }
    glUniform1i(composite.u("uLit"), list.lit ? 1 : 0);
    glUniform1f(composite.u("uBloom"), list.bloom);
    glUniform1f(composite.u("uVignette"), list.vignette);
    glUniform1f(composite.u("uAspect"), float(w) / float(h));
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.glDrawCalls;
    glActiveTexture(GL_TEXTURE0);

    if (list.uiBatch != DrawList::npos) {
      // Viewports do not limit glClear. Without the scissor, a UI batch that clears the stencil
      // would clear it for the whole window instead of this view's rectangle.
      glEnable(GL_SCISSOR_TEST);
      glScissor(x, y, w, h);
      drawBatches(list, list.uiBatch, list.batches.size());
      glDisable(GL_SCISSOR_TEST);
    }
    glBindVertexArray(0);
    glUseProgram(0);
    glDisable(GL_BLEND);
  }
};

// Created on first use and destroyed at program exit, when the destructor makes no GL calls.
GLRenderer& GLRenderer::instance() {
  static GLRenderer r;
  return r;
}

GLRenderer::GLRenderer() : impl_(std::make_unique<Impl>()) {
  // Points into impl_, which lives as long as the renderer; forget empties the list but does not
  // move it.
  g_released = &impl_->released;
  Texture::releaseHook = &onTextureReleased;
}

GLRenderer::~GLRenderer() {
  // the context may be gone by now: only stop listening
  Texture::releaseHook = nullptr;
  g_released = nullptr;
}

// Has to run with the window's context current and before the frame's first drawView.
void GLRenderer::beginFrame(int, int) {
  Impl& m = *impl_;
  void* ctx = SDL_GL_GetCurrentContext();
  if (ctx != m.context) {
    m.forget();
    m.context = ctx;
    // Without a context init is not tried. A failed init is not repeated each frame, because the
    // context is already recorded.
    m.ok = ctx && m.init();
  }
  if (m.ok && !m.released.empty()) {
    for (uint64_t id : m.released) {
      auto it = m.textures.find(id);
      // A texture that was never drawn has no GL copy to delete.
      if (it == m.textures.end()) continue;
      glDeleteTextures(1, &it->second.id);
      m.textures.erase(it);
    }
  }
  m.released.clear();
  m.stats = {};
  // Stamps targets with their last use, which decides the one to drop when there are too many.
  ++m.frame;
}

void GLRenderer::drawView(const DrawList& list, int x, int y) {
  if (impl_->ok) impl_->drawView(list, x, y);
}

const GLRenderer::Stats& GLRenderer::stats() const { return impl_->stats; }
bool GLRenderer::ready() const { return impl_->ok; }

// May upload and binds to the active texture unit, so the context must be current and the caller's
// binding there is replaced.
unsigned GLRenderer::textureHandle(const Texture* t) { return impl_->texture(t); }

}  // namespace eng::backend
