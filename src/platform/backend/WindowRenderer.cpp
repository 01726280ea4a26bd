/*
 * Passes view drawing on to the shared GLRenderer. beginFrame returns false without a window and
 * GL context; drawView does not check again, so it relies on a successful beginFrame.
 */
#include "platform/backend/WindowRenderer.h"

#include "platform/backend/GLRenderer.h"
#include "platform/backend/Window.h"

namespace eng::backend {

WindowRenderer& WindowRenderer::instance() {
  static WindowRenderer r;
  return r;
}

bool WindowRenderer::beginFrame() {
  Window* win = Window::current();
  if (!win || !win->glContext()) return false;
  GLRenderer::instance().beginFrame(win->width(), win->height());
  return true;
}

void WindowRenderer::drawView(const DrawList& list, int x, int y) { GLRenderer::instance().drawView(list, x, y); }

// Adds to the caller's counters rather than overwriting them, so earlier contributions remain.
void WindowRenderer::addCounters(RenderCounters& c) const {
  const GLRenderer::Stats& s = GLRenderer::instance().stats();
  c.gpuDrawCalls += s.glDrawCalls;
  c.textureUploads += s.textureUploads;
  c.uploadedPixels += s.uploadedPixels;
}

}  // namespace eng::backend
