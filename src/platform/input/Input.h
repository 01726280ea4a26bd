#pragma once
/// Touches, mouse and keyboard as the game reads them once per frame.
///
/// Coordinates are screen pixels with the origin at the bottom-left and y up (the drawable size of
/// the window, Screen::width() x Screen::height()).
///
/// Sources, all entering through the same raw queue and turned into per-frame touches by
/// beginFrame():
///  - real touches (the SDL back-end), fingers numbered from 0 by the lowest free id;
///  - the mouse: with no real touch down, the left button is finger 0;
///  - the mouse-and-keyboard forms of the two-finger gestures (Config::emulateGestures):
///      right drag, or Shift + left drag: "turn" - finger 0 stays where the press began and a second
///        finger appears turnOffset pixels from it on the next frame; mouse motion moves the second
///        finger (so the angle between the fingers follows the mouse);
///      Ctrl + left drag: "spread" - the same with a second finger starting spreadOffset away, for
///        opening two fingers over a held gun;
///      wheel, or + / - held: "pinch" - two synthetic fingers centred on the mouse, beginning one
///        frame and moving apart (wheel up, +) or together from the next; they lift pinchEndDelay
///        seconds of real time after the last wheel step or key. The wheel does not pinch while the
///        mouse is over the interface (the interface scrolls instead).
///    The touch controller therefore reads touches only. mouseScrollDelta() gives the raw wheel for
///    code that zooms on it directly, and pinchDelta() the change of finger spacing this frame.
///  - scripts: injectTouch/tap/hold/drag (console, tests).
///
/// Phases: Began on the frame a finger comes down (its deltaPosition is zero), Moved when its
/// position changed since the previous frame, Stationary when it did not, Ended/Canceled on the
/// frame it lifts; it is gone the frame after. A finger that comes down and lifts between two
/// frames still shows Began on one frame and Ended on the next. A Began touch is where the finger
/// came down: movement that arrives in the same frame shows on the next one.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Scene.h"
#include "platform/input/Keys.h"

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// Where a touch comes from.
enum class TouchSource { Screen, Mouse, Gesture, Script };

struct Touch {
  int fingerId = -1;
  TouchPhase phase = TouchPhase::Canceled;
  /// Screen pixels, origin bottom-left, y up.
  Vec2 position;
  /// Movement since the previous frame (zero on Began).
  Vec2 deltaPosition;
  /// 1 for a single tap, 2 for the second of two quick taps near each other, and so on.
  int tapCount = 1;
  TouchSource source = TouchSource::Screen;
  /// Where the finger came down.
  Vec2 startPosition;
};

const char* touchPhaseName(TouchPhase p);

enum class MouseButton { Left = 0, Right = 1, Middle = 2 };

class Input {
 public:
  struct Config {
    bool emulateGestures = true;
    /// Offset of the second finger of the turn gesture from finger 0 (pixels).
    Vec2 turnOffset{160, 0};
    /// Offset of the second finger of the spread gesture from finger 0 (pixels).
    Vec2 spreadOffset{12, 0};
    /// Change of finger spacing per wheel step (pixels).
    float wheelPinchStep = 60;
    /// Change of finger spacing per second while + or - is held (pixels).
    float keyPinchSpeed = 600;
    /// Spacing of the pinch fingers when they come down, and the least they close to (pixels).
    float pinchStartDistance = 240;
    float pinchMinDistance = 24;
    /// Real seconds without wheel or key after which the pinch fingers lift.
    float pinchEndDelay = 0.15f;
    /// A tap counts as a repeat within this many real seconds and pixels of the previous one.
    float multiTapTime = 0.4f;
    float multiTapDistance = 48;
  };
  static Config& config();

  // ---- the frame's state (valid after beginFrame) ----
  /// Fingers down this frame, including those that lifted this frame.
  static int touchCount();
  /// The i-th touch, oldest first; a touch with fingerId -1 when out of range.
  static const Touch& getTouch(int index);
  static const std::vector<Touch>& touches();
  /// The touch of that finger this frame, or null.
  static const Touch* findTouch(int fingerId);
  /// Screen position of the mouse.
  static Vec2 mousePosition();
  static bool getMouseButton(MouseButton b);
  /// The button went down / up this frame.
  static bool getMouseButtonDown(MouseButton b);
  static bool getMouseButtonUp(MouseButton b);
  /// Wheel movement this frame (y > 0: away from the user).
  static Vec2 mouseScrollDelta();
  /// Change this frame of the distance between the first two touches (pixels; > 0 spreading).
  static float pinchDelta();
  /// Key held / went down / went up this frame. False for every key while the interface has the
  /// keyboard (a text field of ours or of ImGui is being edited).
  static bool getKey(Key k);
  static bool getKeyDown(Key k);
  static bool getKeyUp(Key k);
  static bool getKey(std::string_view name) { return getKey(keyFromName(name)); }
  static bool getKeyDown(std::string_view name) { return getKeyDown(keyFromName(name)); }
  static bool getKeyUp(std::string_view name) { return getKeyUp(keyFromName(name)); }
  static bool shiftHeld() { return getKey(Key::LeftShift) || getKey(Key::RightShift); }
  static bool ctrlHeld() { return getKey(Key::LeftCtrl) || getKey(Key::RightCtrl); }
  /// Text typed this frame (UTF-8), whether or not the interface has the keyboard.
  static const std::string& inputString();
  /// Key state ignoring keyboard capture (for the interface's own text entry).
  static bool rawKeyDown(Key k);

  // ---- the interface ----
  /// True when that finger's touch lies over an interface element (false when it is not down).
  static bool isPointerOverUI(int fingerId);
  /// The first touch, or the mouse when no finger is down.
  static bool isPointerOverUI();
  /// True when a screen point lies over an interface element.
  static bool isScreenPointOverUI(Vec2 p);
  /// Installed by the interface service: the hit test behind isPointerOverUI. Returns a token.
  static int setUIHitTest(std::function<bool(Vec2)> test);
  /// Removes the hit test if it is still the one installed with that token.
  static void clearUIHitTest(int token);
  /// The interface is editing text: getKey* read false. Shorthand for the claim of the default owner.
  static void setKeyboardCaptured(bool on);
  /// Claims (on) or gives back the keyboard for one owner (any distinct address: the interface
  /// service, the ImGui back-end, a debug window); getKey* read false while any owner holds it.
  static void setKeyboardCaptured(const void* owner, bool on);
  /// True while some owner holds the keyboard.
  static bool keyboardCaptured();

  // ---- raw feed (the back-end) ----
  /// A real touch; rawId is the device's finger identity.
  static void feedTouch(int64_t rawId, TouchPhase phase, Vec2 pos);
  static void feedMouseMove(Vec2 pos);
  static void feedMouseButton(MouseButton b, bool down);
  static void feedWheel(Vec2 delta);
  static void feedKey(Key k, bool down);
  static void feedText(std::string_view utf8);
  /// Lifts everything (the window lost focus): touches are Canceled, keys and buttons released.
  static void releaseAll();

  // ---- scripted input (console, tests): enters the same queue ----
  /// Began = down, Moved = move to pos, Ended = lift, Canceled = cancel; Stationary does nothing.
  static void injectTouch(int fingerId, TouchPhase phase, Vec2 pos);
  /// Down on the next frame, up on the one after.
  static void tap(Vec2 pos, int fingerId = 0);
  /// Down on the next frame; up on the first frame at least seconds of real time after that.
  /// Engine::steps() frames take no real time, so a hold needs Engine::frame() frames to end.
  static void hold(Vec2 pos, float seconds, int fingerId = 0);
  /// Down at from on the next frame, moves in equal steps to reach `to` after `frames` frames,
  /// and lifts there on the frame after.
  static void drag(Vec2 from, Vec2 to, int frames, int fingerId = 0);
  /// True while scripted touches are queued or holding.
  static bool scriptPending();
  static void injectKey(Key k, bool down) { feedKey(k, down); }
  static void injectText(std::string_view utf8) { feedText(utf8); }

  // ---- frame ----
  /// Builds the frame's touches, keys and buttons from what arrived since the previous call.
  static void beginFrame();
  /// Forgets all state (tests, a fresh engine). Keeps the config and the hit test.
  static void reset();
};

/// Advances Input at the start of every frame (order -100, before everything that reads it).
class InputService : public SceneService {
 public:
  explicit InputService(Scene&) {}
  int order() const override { return -100; }
  void beginFrame() override { Input::beginFrame(); }
};

}  // namespace eng
