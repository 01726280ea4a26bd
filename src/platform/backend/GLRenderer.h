#pragma once
/// The OpenGL 3.3 renderer: draws DrawLists (render/DrawList.h) batch by batch into the current
/// context. The world part of a view goes into an off-screen target (colour, emission, stencil),
/// is lit by the light map, gets bloom and vignette, and is composited into the window; the UI
/// part is drawn on top. Textures are uploaded when their version changes, with point sampling.
/// Call only with a current GL context (RenderService does when a Window exists).
#include <memory>

namespace eng {
class DrawList;
class Texture;
}

namespace eng::backend {

class GLRenderer {
 public:
  struct Stats {
    /// Batches of sprites, lines, particles and masks drawn.
    int batches = 0;
    /// Every draw call, post-processing passes included.
    int glDrawCalls = 0;
    int textureUploads = 0;
    /// Pixels sent to the GPU by those uploads.
    long uploadedPixels = 0;
  };

  static GLRenderer& instance();
  ~GLRenderer();

  /// Starts a frame on the current context of a framebuffer of that size; makes the GL objects
  /// again when the context changed.
  void beginFrame(int framebufferWidth, int framebufferHeight);
  /// Draws one view with its lower-left corner at (x, y) in window pixels, of the list's size.
  void drawView(const DrawList& list, int x, int y);
  /// Counters since beginFrame.
  const Stats& stats() const;
  /// True once shaders compiled on the current context.
  bool ready() const;
  /// The GL name of a texture on the current context, uploaded first when it changed (the
  /// interface draws sprites with it).
  unsigned textureHandle(const Texture* t);

 private:
  GLRenderer();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng::backend
