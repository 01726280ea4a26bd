#pragma once
/// Turns SDL events into Input's raw feed: fingers (normalised coordinates to drawable pixels, y
/// flipped so the origin is bottom-left), mouse (window points to pixels), wheel, keys and text.
union SDL_Event;
struct SDL_Window;

namespace eng::backend {

class Window;

class SdlInput {
 public:
  /// Registers the event handler on the window (after the interface's handler) and makes sure
  /// touches do not also arrive as mouse events.
  static void attach(Window& window, int priority = 100);
  /// Feeds one event to Input; true when it was an input event. Never consumes events that other
  /// handlers need.
  static bool handle(const SDL_Event& e, SDL_Window* window);
};

}  // namespace eng::backend
