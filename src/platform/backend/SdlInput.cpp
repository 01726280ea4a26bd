/*
 * Translates SDL events into calls on Input, holding no state of its own between events. attach
 * puts a small handler on the window, which passes what it receives to handle. There the event
 * type picks the path: positions are turned into drawable pixels with a bottom-left origin, key
 * codes go through fromKeycode, and fingers get one id built from device and finger. The window's
 * scale is read anew for each position, so a resize or a move to a denser display needs no
 * notification here.
 */
#include "platform/backend/SdlInput.h"

#include <SDL.h>

#include "platform/backend/Window.h"
#include "platform/input/Input.h"

namespace eng::backend {
namespace {

// The range cases add an offset to the first Key of a run, so A to Z, Num0 to Num9, F1 to F12 and
// Keypad1 to Keypad9 must stay consecutive in Key. SDLK_c, for example, is SDLK_a + 2 and becomes
// Key::A + 2.
Key fromKeycode(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return Key(int(Key::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return Key(int(Key::Num0) + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12) return Key(int(Key::F1) + (k - SDLK_F1));
  if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return Key(int(Key::Keypad1) + (k - SDLK_KP_1));
  switch (k) {
    // SDL places keypad 0 after keypad 9, outside the range above, so it needs its own case.
    case SDLK_KP_0: return Key::Keypad0;
    case SDLK_SPACE: return Key::Space;
    case SDLK_RETURN: return Key::Enter;
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_TAB: return Key::Tab;
    case SDLK_DELETE: return Key::Delete;
    case SDLK_INSERT: return Key::Insert;
    case SDLK_HOME: return Key::Home;
    case SDLK_END: return Key::End;
    case SDLK_PAGEUP: return Key::PageUp;
    case SDLK_PAGEDOWN: return Key::PageDown;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_LSHIFT: return Key::LeftShift;
    case SDLK_RSHIFT: return Key::RightShift;
    case SDLK_LCTRL: return Key::LeftCtrl;
    case SDLK_RCTRL: return Key::RightCtrl;
    case SDLK_LALT: return Key::LeftAlt;
    case SDLK_RALT: return Key::RightAlt;
    case SDLK_MINUS: return Key::Minus;
    case SDLK_EQUALS: return Key::Equals;
    // Shares its Key with the keypad's plus below, so Input cannot tell the two apart.
    case SDLK_PLUS: return Key::KeypadPlus;
    case SDLK_LEFTBRACKET: return Key::LeftBracket;
    case SDLK_RIGHTBRACKET: return Key::RightBracket;
    case SDLK_SEMICOLON: return Key::Semicolon;
    case SDLK_QUOTE: return Key::Quote;
    case SDLK_COMMA: return Key::Comma;
    case SDLK_PERIOD: return Key::Period;
    case SDLK_SLASH: return Key::Slash;
    case SDLK_BACKSLASH: return Key::Backslash;
    case SDLK_BACKQUOTE: return Key::Backquote;
    case SDLK_KP_PLUS: return Key::KeypadPlus;
    case SDLK_KP_MINUS: return Key::KeypadMinus;
    case SDLK_KP_MULTIPLY: return Key::KeypadMultiply;
    case SDLK_KP_DIVIDE: return Key::KeypadDivide;
    case SDLK_KP_ENTER: return Key::KeypadEnter;
    case SDLK_KP_PERIOD: return Key::KeypadPeriod;
    default: return Key::Unknown;
  }
}

struct Scale {
  float sx = 1, sy = 1;  // drawable pixels per window point
  int dw = 1, dh = 1;    // drawable size
};

// Without a window the defaults stand: factors of 1 and a 1 by 1 drawable. A window of 1280x720
// points with a 2560x1440 drawable gives sx = sy = 2.
Scale scaleOf(SDL_Window* w) {
  Scale s;
  if (!w) return s;
  int ww = 0, wh = 0;
  SDL_GetWindowSize(w, &ww, &wh);
  SDL_GL_GetDrawableSize(w, &s.dw, &s.dh);
  // When the drawable reports no size, the window size stands in, which makes the factors 1.
  if (s.dw <= 0 || s.dh <= 0) SDL_GetWindowSize(w, &s.dw, &s.dh);
  // A window size of zero would divide by zero, so the factors then stay 1.
  if (ww > 0 && wh > 0) {
    s.sx = float(s.dw) / float(ww);
    s.sy = float(s.dh) / float(wh);
  }
  return s;
}

Vec2 mousePixels(SDL_Window* w, int x, int y) {
  Scale s = scaleOf(w);
  // Scaling comes before the flip because dh is in pixels. At scale 2 with dh = 1440, the point
  // (100, 50) becomes (200, 1340).
  return {float(x) * s.sx, float(s.dh) - float(y) * s.sy};
}

int64_t fingerKey(SDL_TouchID touch, SDL_FingerID finger) {
  // Devices rarely number fingers beyond a few bits; fold the device in so two screens differ.
  return int64_t(uint64_t(finger) ^ (uint64_t(touch) << 40));
}

}  // namespace

// Call after the window is open: the SDL_Window pointer is captured here once, and a null one
// would leave positions unscaled.
void SdlInput::attach(Window& window, int priority) {
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_Window* w = window.sdl();
  window.addEventHandler(priority, [w](const SDL_Event& e) {
    handle(e, w);
    // The result of handle is dropped on purpose, so handlers with a higher priority number still
    // see the event.
    return false;
  });
}

bool SdlInput::handle(const SDL_Event& e, SDL_Window* w) {
  switch (e.type) {
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      Scale s = scaleOf(w);
      // SDL gives finger positions as fractions of the window with y growing downwards. With dh =
      // 1440, y = 0.25 becomes 0.75 * 1440 = 1080.
      Vec2 p{e.tfinger.x * float(s.dw), (1.f - e.tfinger.y) * float(s.dh)};
      TouchPhase ph = e.type == SDL_FINGERDOWN   ? TouchPhase::Began
                      : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                               : TouchPhase::Moved;
      Input::feedTouch(fingerKey(e.tfinger.touchId, e.tfinger.fingerId), ph, p);
      return true;
    }
    case SDL_MOUSEMOTION:
      // A mouse event made from a touch is skipped even if the hints did not stop it, since the
      // finger events already feed that touch.
      if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
      Input::feedMouseMove(mousePixels(w, e.motion.x, e.motion.y));
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return false;
      MouseButton b;
      if (e.button.button == SDL_BUTTON_LEFT) b = MouseButton::Left;
      else if (e.button.button == SDL_BUTTON_RIGHT) b = MouseButton::Right;
      else if (e.button.button == SDL_BUTTON_MIDDLE) b = MouseButton::Middle;
      else return false;
      // The position goes in before the button, so a press or release counts at its own spot even
      // without a preceding motion event.
      Input::feedMouseMove(mousePixels(w, e.button.x, e.button.y));
      Input::feedMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
      return true;
    }
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) return false;
      // With natural scrolling SDL reports the flipped direction; multiplying by -1 restores the
      // usual sign, so a preciseY of 1.5 is fed as -1.5.
      float dir = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
      Input::feedWheel(Vec2{e.wheel.preciseX, e.wheel.preciseY} * dir);
      return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // Auto-repeat from a held key is reported as input but not fed, so holding a key stays one
      // press.
      if (e.key.repeat) return true;
      Input::feedKey(fromKeycode(e.key.keysym.sym), e.type == SDL_KEYDOWN);
      return true;
    case SDL_TEXTINPUT:
      Input::feedText(e.text.text);
      return true;
    case SDL_WINDOWEVENT:
      // Releases made while another window has the focus may not arrive here, so held input is let
      // go now rather than staying down.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) Input::releaseAll();
      return false;
    default:
      return false;
  }
}

}  // namespace eng::backend
