/*
 * Owns an SDL window with its OpenGL context, hands out events and reads finished frames back.
 * open creates both and publishes the window through g_window, which other code reaches with
 * current. A frame then goes through pump, clear, the drawing and swap; readPixels and screenshot
 * belong between the drawing and swap, as they read the back buffer. Sizes are drawable pixels,
 * not window points, and pump passes changes on to Screen.
 */
#include "platform/backend/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/io/Files.h"
#include "platform/io/Json.h"
#include "platform/io/Png.h"


namespace eng::backend {
namespace {
// Not owned. The latest successful open sets it, and close clears it only if it still points to
// the window being closed.
Window* g_window = nullptr;
}

Window* Window::current() { return g_window; }

Window::~Window() { close(); }

bool Window::open(const WindowConfig& cfg) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    Log::error(std::string("Cannot start video: ") + SDL_GetError());
    return false;
  }
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // SDL reads these attributes when it creates the window and context, so they must be set before
  // both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // clear resets this stencil buffer with the colour; no depth buffer is requested.
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (cfg.hidden) flags |= SDL_WINDOW_HIDDEN;
  window_ = SDL_CreateWindow(cfg.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, cfg.width, cfg.height,
                             flags);
  if (!window_) {
    Log::error(std::string("Cannot open the window: ") + SDL_GetError());
    return false;
  }
  gl_ = SDL_GL_CreateContext(window_);
  if (!gl_) {
    Log::error(std::string("Cannot create an OpenGL 3.3 context: ") + SDL_GetError());
    // The window is destroyed again so that isOpen does not report true without a context.
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    return false;
  }
  SDL_GL_MakeCurrent(window_, gl_);
  SDL_GL_SetSwapInterval(cfg.vsync ? 1 : 0);
  // Uses the drawable size, which on a high-density display can be larger than the configured one.
  Screen::setSize(width(), height());
  float ddpi = 96;
  // If the query fails, Screen keeps the DPI it had.
  if (SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) == 0 && ddpi > 0) Screen::setDpi(ddpi);
  // Set after the failure returns above, so current does not hand out a window whose open failed.
  g_window = this;
  Log::info(std::string("OpenGL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
            reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  return true;
}

// The context goes before the window it was made for. Clearing both pointers lets the destructor
// run after an explicit close without freeing them twice.
void Window::close() {
  if (g_window == this) g_window = nullptr;
  if (gl_) SDL_GL_DeleteContext(gl_);
  if (window_) SDL_DestroyWindow(window_);
  gl_ = nullptr;
  window_ = nullptr;
}

int Window::width() const {
  int w = 0, h = 0;
  if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
  return w;
}
int Window::height() const {
  int w = 0, h = 0;
  if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
  return h;
}

void Window::addEventHandler(int priority, EventHandler h) {
  handlers_.emplace_back(priority, std::move(h));
  // The stable sort keeps handlers of equal priority in the order they were added. Do not add one
  // from inside a handler: pump is walking this vector, and growing it can move its elements.
  std::stable_sort(handlers_.begin(), handlers_.end(), [](auto& a, auto& b) { return a.first < b.first; });
}

// Quit and size changes are dealt with before the handlers, so a handler that consumes the event
// cannot hide them, and handlers already see the new Screen size. quit_ is not reset here, so
// later calls keep returning false.
bool Window::pump() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) quit_ = true;
    if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                                      e.window.event == SDL_WINDOWEVENT_RESIZED))
      Screen::setSize(width(), height());
    for (auto& [p, h] : handlers_)
      if (h(e)) break;
  }
  return !quit_;
}

void Window::clear(float r, float g, float b) {
  // Covers the whole drawable again, whatever viewport earlier drawing left behind.
  glViewport(0, 0, width(), height());
  glClearColor(r, g, b, 1);
  glClearStencil(0);
  glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void Window::swap() {
  if (window_) SDL_GL_SwapWindow(window_);
}

// The window's context must be current. Without a window it returns false and leaves the outputs
// untouched.
bool Window::readPixels(std::vector<unsigned char>& rgba, int& w, int& h) {
  if (!window_) return false;
  w = width();
  h = height();
  std::vector<unsigned char> raw(size_t(w) * h * 4);
  // Rows are packed without padding, so row y starts at byte y * w * 4.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  rgba.resize(raw.size());
  size_t row = size_t(w) * 4;
  // With h = 3, output row 0 comes from GL row 2, row 1 from row 1 and row 2 from row 0.
  for (int y = 0; y < h; ++y)  // GL rows start at the bottom
    std::copy_n(raw.data() + size_t(h - 1 - y) * row, row, rgba.data() + size_t(y) * row);
  // Blending can leave any alpha in the back buffer; forcing 255 keeps the picture opaque.
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  return true;
}

bool Window::screenshot(const std::string& path) {
  std::vector<unsigned char> px;
  int w = 0, h = 0;
  if (!readPixels(px, w, h)) return false;
  // The picture's rows go bottom first; the pixels read are top first.
  Image img;
  img.width = w;
  img.height = h;
  img.pixels.resize(px.size());
  const size_t row = size_t(w) * 4;
  for (int y = 0; y < h; ++y) std::copy_n(px.data() + size_t(h - 1 - y) * row, row, img.pixels.data() + size_t(y) * row);
  auto png = encodePng(img);
  // An encoding failure becomes a Status too, so both kinds of failure share the log line below.
  Status st = png.ok() ? writeFileAtomic(path, *png) : Status(fail(png.message()));
  if (!st.ok()) {
    Log::error("Screenshot failed: " + path + ": " + st.message());
    return false;
  }
  Log::info("Screenshot written: " + path);
  return true;
}

}  // namespace eng::backend
