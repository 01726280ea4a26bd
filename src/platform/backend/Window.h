#pragma once
/// The desktop window: SDL2 with an OpenGL 3.3 core context. Only src/platform/backend calls
/// SDL, OpenGL and OpenAL. In headless mode no Window exists and current() is null.
#include <functional>
#include <string>
#include <vector>

struct SDL_Window;
union SDL_Event;

namespace eng::backend {

struct WindowConfig {
  int width = 1280, height = 720;
  std::string title = "Sandbox";
  bool hidden = false;
  bool vsync = true;
};

class Window {
 public:
  Window() = default;
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  /// The open window, or null (headless).
  static Window* current();

  /// Opens the window and its GL context; false (with a log line) when it cannot.
  bool open(const WindowConfig& cfg);
  void close();
  bool isOpen() const { return window_ != nullptr; }
  SDL_Window* sdl() const { return window_; }
  void* glContext() const { return gl_; }
  int width() const;   // drawable size in pixels
  int height() const;

  using EventHandler = std::function<bool(const SDL_Event&)>;  // true: consumed
  /// Adds a handler for SDL events; lower priority sees events first (the interface before input).
  void addEventHandler(int priority, EventHandler h);
  /// Polls events and hands them to the handlers; false once the user closed the window.
  bool pump();
  /// Clears the back buffer to a colour (start of drawing).
  void clear(float r, float g, float b);
  /// Shows the frame.
  void swap();
  /// Writes the back buffer (the frame just drawn, before swap) to a PNG file.
  bool screenshot(const std::string& path);
  /// Reads the back buffer as RGBA rows, top row first.
  bool readPixels(std::vector<unsigned char>& rgba, int& w, int& h);

 private:
  SDL_Window* window_ = nullptr;
  void* gl_ = nullptr;
  std::vector<std::pair<int, EventHandler>> handlers_;
  bool quit_ = false;
};

}  // namespace eng::backend
