/*
 * Checks how queued touches, mouse events, keys and scripted gestures become the state a game
 * reads frame by frame. A test feeds events into the static Input calls, runs frame() to advance
 * the clock and then the input, and reads phases, positions and counts. Real fingers, the mouse
 * and scripts end up in one list of touches, each marked with its source. Keyboard claims and the
 * interface hit test differ in that they take effect without a new frame. All this state is shared
 * by the whole process, so the fixture resets it around each test.
 */
#include "platform/input/Input.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"

using namespace eng;

namespace {

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::reset();
    Scheduler::instance().clear();
    Input::reset();
    Input::config() = Input::Config{};
    // Installing a null hit test replaces one that an earlier test may have left and returns its
    // token. Clearing with that token then leaves none installed.
    Input::clearUIHitTest(Input::setUIHitTest(nullptr));
  }
  void TearDown() override {
    Input::reset();
    Input::clearUIHitTest(Input::setUIHitTest(nullptr));
  }
  // One frame of dt real seconds, as the engine starts it.
  static void frame(float dt = 0.02f) {
    // The clock moves before the input, because holds, tap counts and key pinches measure time and
    // have to see this frame's dt.
    Time::beginFrame(dt);
    Input::beginFrame();
  }
  static std::vector<TouchPhase> phases() {
    std::vector<TouchPhase> out;
    for (auto& t : Input::touches()) out.push_back(t.phase);
    return out;
  }
};

using P = TouchPhase;

TEST_F(InputTest, TapComesDownOnOneFrameAndLiftsOnTheNext) {
  Input::tap({100, 200});
  EXPECT_EQ(Input::touchCount(), 0) << "nothing shows before the frame starts";
  frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::getTouch(0).phase, P::Began);
  EXPECT_EQ(Input::getTouch(0).fingerId, 0);
  EXPECT_EQ(Input::getTouch(0).position, (Vec2{100, 200}));
  EXPECT_EQ(Input::getTouch(0).source, TouchSource::Script);
  frame();
  ASSERT_EQ(Input::touchCount(), 1);
  // A tap has no time to hold, so it goes straight from Began to Ended without a Stationary frame
  // between them.
  EXPECT_EQ(Input::getTouch(0).phase, P::Ended);
  frame();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(Input::scriptPending());
}

TEST_F(InputTest, HoldLiftsOnTheFirstFrameItsTimeHasPassed) {
  Input::hold({10, 10}, 0.2f);
  std::vector<std::vector<P>> seen;
  for (int i = 0; i < 7; ++i) {
    frame(0.05f);
    seen.push_back(phases());
  }
  // down at t=0.05; 0.10, 0.15, 0.20 held; at 0.25 the 0.2 s have passed
  std::vector<std::vector<P>> want = {{P::Began}, {P::Stationary}, {P::Stationary}, {P::Stationary},
                                      {P::Ended}, {},             {}};
  EXPECT_EQ(seen, want);
}

TEST_F(InputTest, HoldDoesNotEndOnFramesWithoutRealTime) {
  Input::hold({10, 10}, 0.1f);
  // With dt at 0 the clock stands still, so even twenty frames do not use up the 0.1 s. Holds are
  // measured in real time, not in frames.
  for (int i = 0; i < 20; ++i) frame(0);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::getTouch(0).phase, P::Stationary);
  EXPECT_TRUE(Input::scriptPending());
}

TEST_F(InputTest, DragMovesInEqualStepsThenLifts) {
  // Three steps from (0, 0) to (90, 30) give moves of (30, 10) each. With the press before and the
  // lift after, the drag takes five frames.
  Input::drag({0, 0}, {90, 30}, 3, 2);
  frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::getTouch(0).phase, P::Began);
  EXPECT_EQ(Input::getTouch(0).fingerId, 2) << "scripts choose their finger";
  for (int i = 1; i <= 3; ++i) {
    frame();
    const Touch& t = Input::getTouch(0);
    EXPECT_EQ(t.phase, P::Moved) << i;
    EXPECT_NEAR(t.position.x, 30.f * float(i), 1e-4f);
    EXPECT_NEAR(t.deltaPosition.x, 30.f, 1e-4f);
    EXPECT_NEAR(t.deltaPosition.y, 10.f, 1e-4f);
  }
  frame();
  EXPECT_EQ(phases(), std::vector<P>{P::Ended});
  EXPECT_EQ(Input::getTouch(0).deltaPosition, Vec2{}) << "it lifted where it last was";
  EXPECT_EQ(Input::getTouch(0).startPosition, Vec2{});
}

TEST_F(InputTest, RealTouchesMoveHoldAndLiftWithTheirOwnIds) {
  // 77 and 78 are the platform's own touch numbers. The game sees small finger ids instead, given
  // out from 0 in the order the touches begin.
  Input::feedTouch(77, P::Began, {10, 10});
  Input::feedTouch(78, P::Began, {50, 50});
  frame();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::getTouch(0).fingerId, 0);
  EXPECT_EQ(Input::getTouch(1).fingerId, 1);
  Input::feedTouch(77, P::Moved, {12, 10});
  Input::feedTouch(78, P::Moved, {50, 50});  // no real movement
  frame();
  EXPECT_EQ(phases(), (std::vector<P>{P::Moved, P::Stationary}));
  EXPECT_EQ(Input::getTouch(0).deltaPosition, (Vec2{2, 0}));
  Input::feedTouch(77, P::Ended, {12, 10});
  frame();
  EXPECT_EQ(phases(), (std::vector<P>{P::Ended, P::Stationary}));
  // Finger 0 was still listed as Ended in the frame before, and its id is free from this frame on.
  // The new touch takes it but goes to the end of the list, so an index and a finger id are
  // different things here: findTouch searches by id.
  Input::feedTouch(79, P::Began, {5, 5});
  frame();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::getTouch(0).fingerId, 1) << "the oldest touch comes first";
  EXPECT_EQ(Input::getTouch(1).fingerId, 0) << "the freed id is reused";
  EXPECT_EQ(Input::findTouch(0)->position, (Vec2{5, 5}));
}

TEST_F(InputTest, TouchDownAndUpBetweenFramesIsNotLost) {
  Input::feedTouch(5, P::Began, {1, 1});
  Input::feedTouch(5, P::Moved, {3, 1});
  // A touch shows one phase per frame, so the press, move and release cannot all appear at once.
  // The press takes this frame and the release waits for the next, carrying the last position (3,
  // 1).
  Input::feedTouch(5, P::Ended, {3, 1});
  frame();
  ASSERT_EQ(phases(), std::vector<P>{P::Began});
  EXPECT_EQ(Input::getTouch(0).position, (Vec2{1, 1})) << "the press shows where it happened";
  EXPECT_EQ(Input::getTouch(0).deltaPosition, Vec2{});
  frame();
  EXPECT_EQ(phases(), std::vector<P>{P::Ended});
  EXPECT_EQ(Input::getTouch(0).position, (Vec2{3, 1}));
  frame();
  EXPECT_EQ(Input::touchCount(), 0);
}

// A quick hand presses and moves on before the frame starts: the press is taken where it happened
// (on a menu button, say) and the movement comes on the next frame, whatever the source.
TEST_F(InputTest, APressFollowedByMovementInOneFrameBeginsWhereItWasPressed) {
  // The function pointers hide how each source is fed, so one sequence of checks serves all three.
  // The lambdas capture nothing, which is what lets them convert to plain pointers.
  const struct {
    const char* source;
    void (*down)(Vec2);
    void (*move)(Vec2);
  } sources[] = {
      {"touch", [](Vec2 p) { Input::feedTouch(3, P::Began, p); }, [](Vec2 p) { Input::feedTouch(3, P::Moved, p); }},
      {"mouse",
       [](Vec2 p) {
         // The button event carries no position, so the cursor has to be moved first for the press
         // to land at p.
         Input::feedMouseMove(p);
         Input::feedMouseButton(MouseButton::Left, true);
       },
       [](Vec2 p) { Input::feedMouseMove(p); }},
      {"script", [](Vec2 p) { Input::injectTouch(0, P::Began, p); }, [](Vec2 p) { Input::injectTouch(0, P::Moved, p); }},
  };
  for (auto& src : sources) {
    SCOPED_TRACE(src.source);
    // The finger from the previous source is still down at this point. Without the reset it would
    // be counted here, and a real touch would also keep the mouse from adding a finger.
    Input::reset();
    src.down({100, 500});
    src.move({160, 480});
    src.move({300, 420});
    frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).phase, P::Began);
    EXPECT_EQ(Input::getTouch(0).position, (Vec2{100, 500}));
    EXPECT_EQ(Input::getTouch(0).startPosition, (Vec2{100, 500}));
    frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).phase, P::Moved);
    EXPECT_EQ(Input::getTouch(0).position, (Vec2{300, 420}));
    // Both moves made before the first frame merge into one. The delta runs from the press to the
    // last point: 300 - 100 = 200 and 420 - 500 = -80.
    EXPECT_EQ(Input::getTouch(0).deltaPosition, (Vec2{200, -80}));
    frame();
    EXPECT_EQ(Input::getTouch(0).phase, P::Stationary);
  }
}

TEST_F(InputTest, TwoQuickTapsOfOneFingerKeepTheirOwnFrames) {
  Input::tap({10, 10});
  // The second tap is queued behind the first and waits for its Ended frame to pass. It then comes
  // down 2 pixels away and 0.1 s after the first press, near and soon enough to count as tap 2.
  Input::tap({12, 10});
  std::vector<std::vector<P>> seen;
  std::vector<int> taps;
  for (int i = 0; i < 5; ++i) {
    frame(0.05f);
    seen.push_back(phases());
    taps.push_back(Input::touchCount() ? Input::getTouch(0).tapCount : 0);
  }
  EXPECT_EQ(seen, (std::vector<std::vector<P>>{{P::Began}, {P::Ended}, {P::Began}, {P::Ended}, {}}));
  EXPECT_EQ(taps, (std::vector<int>{1, 1, 2, 2, 0}));
}

TEST_F(InputTest, TapCountResetsWhenFarOrLate) {
  struct Case {
    Vec2 second;
    float wait;
    int want;
  } cases[] = {{{10, 10}, 0.1f, 2}, {{200, 10}, 0.1f, 1}, {{10, 10}, 1.0f, 1}};
  for (auto& c : cases) {
    Input::reset();
    Input::tap({10, 10});
    frame(0.02f);
    frame(0.02f);
    // The first tap has already lifted, so this frame only lets time pass. The second tap comes
    // down one more 0.02 s frame later.
    frame(c.wait);
    Input::tap(c.second);
    frame(0.02f);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).tapCount, c.want) << c.second.x << " after " << c.wait;
  }
}

TEST_F(InputTest, MouseIsFingerZeroOnlyWithoutRealTouches) {
  Input::feedMouseMove({30, 40});
  Input::feedMouseButton(MouseButton::Left, true);
  frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::getTouch(0).source, TouchSource::Mouse);
  EXPECT_EQ(Input::getTouch(0).fingerId, 0);
  EXPECT_TRUE(Input::getMouseButtonDown(MouseButton::Left));
  Input::feedMouseMove({35, 40});
  frame();
  EXPECT_EQ(Input::getTouch(0).phase, P::Moved);
  EXPECT_EQ(Input::getTouch(0).deltaPosition, (Vec2{5, 0}));
  EXPECT_TRUE(Input::getMouseButton(MouseButton::Left));
  EXPECT_FALSE(Input::getMouseButtonDown(MouseButton::Left));
  Input::feedMouseButton(MouseButton::Left, false);
  frame();
  EXPECT_EQ(phases(), std::vector<P>{P::Ended});
  EXPECT_TRUE(Input::getMouseButtonUp(MouseButton::Left));
  // This extra frame removes the mouse's Ended touch, so the next count starts from an empty list.
  frame();

  // The real touch and the mouse button arrive in the same frame, and the touch wins whatever the
  // button does.
  Input::feedTouch(9, P::Began, {100, 100});
  Input::feedMouseButton(MouseButton::Left, true);
  frame();
  ASSERT_EQ(Input::touchCount(), 1) << "a real touch is down: the mouse adds no finger";
  EXPECT_EQ(Input::getTouch(0).source, TouchSource::Screen);
}

TEST_F(InputTest, TurnGestureAddsASecondFingerMovedByTheMouse) {
  // The three cases reach the same two-finger gesture by different buttons. They differ in whether
  // finger 0 was already down and in which fingers lift when the gesture's button is released.
  struct Case {
    const char* name;
    bool shift;      // Shift + left instead of the right button
    bool holdFirst;  // the left button is already holding finger 0
  } cases[] = {{"right drag alone", false, false}, {"right drag while holding", false, true},
               {"shift + left drag", true, false}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    Input::reset();
    Vec2 p{200, 300};
    Input::feedMouseMove(p);
    if (c.holdFirst) {
      Input::feedMouseButton(MouseButton::Left, true);
      frame();
    }
    if (c.shift) Input::feedKey(Key::LeftShift, true);
    MouseButton b = c.shift ? MouseButton::Left : MouseButton::Right;
    Input::feedMouseButton(b, true);
    frame();
    ASSERT_EQ(Input::touchCount(), 1) << "finger 0 alone first, so it can pick";
    EXPECT_EQ(Input::getTouch(0).position, p);
    // The second finger comes one frame after the first, offset from the cursor by turnOffset.
    // From then on the mouse moves that finger alone.
    frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::getTouch(1).phase, P::Began);
    EXPECT_EQ(Input::getTouch(1).position, (p + Input::config().turnOffset));
    EXPECT_EQ(Input::getTouch(1).fingerId, 1);
    Input::feedMouseMove(p + Vec2{0, 50});
    frame();
    EXPECT_EQ(phases(), (std::vector<P>{P::Stationary, P::Moved}));
    EXPECT_EQ(Input::getTouch(0).position, p) << "finger 0 stays on the held object";
    EXPECT_EQ(Input::getTouch(1).position, (p + Input::config().turnOffset + Vec2{0, 50}));
    Input::feedMouseButton(b, false);
    // When the left button was already holding, releasing the right one lifts finger 1 alone, and
    // finger 0 needs its own release. In the other cases one release ends both fingers.
    if (c.holdFirst) {
      frame();
      EXPECT_EQ(phases(), (std::vector<P>{P::Stationary, P::Ended})) << "the left button still holds finger 0";
      Input::feedMouseButton(MouseButton::Left, false);
    }
    frame();
    EXPECT_EQ(Input::getTouch(0).phase, P::Ended);
    frame();
    EXPECT_EQ(Input::touchCount(), 0);
  }
}

TEST_F(InputTest, CtrlDragSpreadsFromAShortOffset) {
  Vec2 p{400, 300};
  Input::feedMouseMove(p);
  Input::feedMouseButton(MouseButton::Left, true);
  frame();
  // Ctrl is pressed while the left button already holds finger 0, so the second finger joins a
  // touch in progress. Two frames are run before it is looked at.
  Input::feedKey(Key::LeftCtrl, true);
  frame();
  frame();
  ASSERT_EQ(Input::touchCount(), 2);
  Vec2 start = p + Input::config().spreadOffset;
  EXPECT_EQ(Input::getTouch(1).position, start);
  // Finger 0 stays at p and finger 1 follows the mouse. The spacing goes from 12 to 312, so the
  // pinch delta is 300.
  Input::feedMouseMove(p + Vec2{300, 0});
  frame();
  EXPECT_NEAR(Vec2::distance(Input::getTouch(0).position, Input::getTouch(1).position), 300 + 12, 1e-3f);
  EXPECT_NEAR(Input::pinchDelta(), 300, 1e-3f) << "the spacing grew by the mouse's movement";
  Input::feedKey(Key::LeftCtrl, false);
  // Letting go of Ctrl lifts the second finger only. Finger 0 stays where it was pressed and does
  // not jump to the cursor, hence Stationary.
  frame();
  EXPECT_EQ(phases(), (std::vector<P>{P::Stationary, P::Ended}));
}

TEST_F(InputTest, WheelPinchesTwoFingersUnlessOverTheInterface) {
  Vec2 c{640, 360};
  Input::feedMouseMove(c);
  Input::feedWheel({0, 1});
  // The first frame just puts the two fingers down at their starting distance. The wheel's step is
  // applied on the next one, so that the game sees both a press and a movement.
  frame(0.02f);
  ASSERT_EQ(phases(), (std::vector<P>{P::Began, P::Began}));
  EXPECT_EQ(Input::mouseScrollDelta(), (Vec2{0, 1}));
  float d0 = Input::config().pinchStartDistance;
  EXPECT_NEAR(Vec2::distance(Input::getTouch(0).position, Input::getTouch(1).position), d0, 1e-3f);
  frame(0.02f);
  ASSERT_EQ(phases(), (std::vector<P>{P::Moved, P::Moved}));
  EXPECT_NEAR(Input::pinchDelta(), Input::config().wheelPinchStep, 1e-3f) << "wheel up spreads the fingers";
  EXPECT_NEAR((Input::getTouch(0).position + Input::getTouch(1).position).x / 2, c.x, 1e-3f);
  // Two notches down in one event move the fingers two steps closer within a single frame.
  Input::feedWheel({0, -2});
  frame(0.02f);
  EXPECT_NEAR(Input::pinchDelta(), -2 * Input::config().wheelPinchStep, 1e-3f);
  frame(0.2f);
  EXPECT_EQ(phases(), (std::vector<P>{P::Ended, P::Ended})) << "they lift once the wheel rests";
  frame(0.02f);
  EXPECT_EQ(Input::touchCount(), 0);

  // This hit test claims the whole screen for the interface. The wheel then makes no fingers, but
  // mouseScrollDelta still reports it for whoever scrolls.
  int token = Input::setUIHitTest([](Vec2) { return true; });
  Input::feedWheel({0, 1});
  frame();
  EXPECT_EQ(Input::touchCount(), 0) << "over the interface the wheel scrolls";
  EXPECT_EQ(Input::mouseScrollDelta(), (Vec2{0, 1}));
  Input::clearUIHitTest(token);
}

TEST_F(InputTest, PlusAndMinusKeysPinchWhileHeld) {
  Input::feedMouseMove({100, 100});
  Input::feedKey(Key::Minus, true);
  frame(0.1f);
  ASSERT_EQ(Input::touchCount(), 2);
  // The frame before this put the fingers down. A held key then changes the spacing by
  // keyPinchSpeed times dt on each frame, and pinchDelta reports the last 0.1 s frame, not the
  // sum.
  frame(0.1f);
  frame(0.1f);
  EXPECT_NEAR(Input::pinchDelta(), -Input::config().keyPinchSpeed * 0.1f, 1e-2f) << "minus brings them together";
  Input::feedKey(Key::Minus, false);
  frame(0.2f);
  EXPECT_EQ(phases(), (std::vector<P>{P::Ended, P::Ended}));
}

// Text entries claim the keyboard each for itself: the interface service gives its claim back on
// every frame without a focused field of ours, and that must not hand over keys typed into another
// entry (the ImGui console) that still holds it.
TEST_F(InputTest, TheKeyboardStaysCapturedWhileAnyOwnerHoldsIt) {
  // The owners are told apart by address, so these two variables exist for their addresses and
  // their values are not used.
  int console = 0, service = 0;
  Input::feedKey(Key::Space, true);
  frame();
  Input::setKeyboardCaptured(&console, true);
  // Giving back a claim that this owner does not hold changes nothing for the others. The keyboard
  // is free again when the last claim is gone.
  Input::setKeyboardCaptured(&service, false);
  EXPECT_TRUE(Input::keyboardCaptured());
  EXPECT_FALSE(Input::getKeyDown(Key::Space));
  EXPECT_FALSE(Input::getKey(Key::Space));
  Input::setKeyboardCaptured(&service, true);
  Input::setKeyboardCaptured(&console, false);
  EXPECT_FALSE(Input::getKey(Key::Space)) << "the other owner still holds it";
  // The form without an owner keeps a separate claim of its own, so the service's release does not
  // cancel it.
  Input::setKeyboardCaptured(true);
  Input::setKeyboardCaptured(&service, false);
  EXPECT_FALSE(Input::getKey(Key::Space)) << "the default owner is an owner too";
  Input::setKeyboardCaptured(false);
  EXPECT_FALSE(Input::keyboardCaptured());
  EXPECT_TRUE(Input::getKey(Key::Space)) << "held all along, seen again once nobody holds the keyboard";
  // + held in a captured entry pinches nothing
  Input::feedKey(Key::Space, false);
  Input::setKeyboardCaptured(&console, true);
  Input::feedKey(Key::Equals, true);
  frame();
  frame();
  EXPECT_EQ(Input::touchCount(), 0);
  Input::feedKey(Key::Equals, false);
  // The claim is tied to the address of a local, so it is given back before that local goes out of
  // scope.
  Input::setKeyboardCaptured(&console, false);
}

TEST_F(InputTest, KeysGoDownHoldAndUpAndHideWhileCaptured) {
  Input::feedKey(Key::F, true);
  frame();
  EXPECT_TRUE(Input::getKeyDown(Key::F));
  EXPECT_TRUE(Input::getKey("f"));
  frame();
  EXPECT_FALSE(Input::getKeyDown(Key::F));
  EXPECT_TRUE(Input::getKey(Key::F));
  // Capturing hides a key from the very next query, without a frame in between. The key stays down
  // underneath and is seen again after the release.
  Input::setKeyboardCaptured(true);
  EXPECT_FALSE(Input::getKey(Key::F));
  Input::setKeyboardCaptured(false);
  Input::feedKey(Key::F, false);
  // Typed text is fed apart from key events, as UTF-8, and is readable for a single frame.
  Input::feedText("fé");
  frame();
  EXPECT_TRUE(Input::getKeyUp(Key::F));
  EXPECT_FALSE(Input::getKey(Key::F));
  EXPECT_EQ(Input::inputString(), "fé");
  frame();
  EXPECT_EQ(Input::inputString(), "");
  // a press and release between frames still shows the press
  Input::feedKey(Key::Space, true);
  // A key can report down and up in the same frame, unlike a touch, whose release is put off to
  // the next one.
  Input::feedKey(Key::Space, false);
  frame();
  EXPECT_TRUE(Input::getKeyDown(Key::Space));
  EXPECT_TRUE(Input::getKeyUp(Key::Space));
}

TEST_F(InputTest, KeyNamesReadBack) {
  // The loop starts at 1, so the value 0 is left out. A key added to the enum without a name, or
  // with a name that reads back as another key, fails here.
  for (int i = 1; i < int(Key::Count); ++i) {
    Key k = Key(i);
    ASSERT_STRNE(keyName(k), "") << i;
    EXPECT_EQ(keyFromName(keyName(k)), k) << keyName(k);
  }
  // Reading is wider than writing: names with a space and aliases such as "return" are understood
  // too.
  EXPECT_EQ(keyFromName("Left Shift"), Key::LeftShift);
  EXPECT_EQ(keyFromName("return"), Key::Enter);
  EXPECT_EQ(keyFromName("nonsense"), Key::Unknown);
}

TEST_F(InputTest, ReleaseAllCancelsFingersAndReleasesKeys) {
  Input::feedTouch(1, P::Began, {5, 5});
  Input::feedKey(Key::A, true);
  frame();
  // Fingers end as Canceled rather than Ended, so a game can tell an interrupted touch from a
  // finished tap. Keys report an ordinary release.
  Input::releaseAll();
  frame();
  EXPECT_EQ(phases(), std::vector<P>{P::Canceled});
  EXPECT_TRUE(Input::getKeyUp(Key::A));
  frame();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, PointerOverInterfaceAsksTheHitTest) {
  int token = Input::setUIHitTest([](Vec2 p) { return p.x < 100; });
  Input::injectTouch(0, P::Began, {50, 50});
  Input::injectTouch(1, P::Began, {500, 50});
  frame();
  EXPECT_TRUE(Input::isPointerOverUI(0));
  EXPECT_FALSE(Input::isPointerOverUI(1));
  EXPECT_FALSE(Input::isPointerOverUI(7)) << "a finger that is not down is over nothing";
  EXPECT_TRUE(Input::isPointerOverUI()) << "the first touch";
  // The finger is still down at (50, 50), but with no hit test installed nothing counts as
  // interface. The answer changes at once, without a new frame.
  Input::clearUIHitTest(token);
  EXPECT_FALSE(Input::isPointerOverUI(0));
}

TEST_F(InputTest, EngineFramesAdvanceInputThroughTheService) {
  Scene scene;
  Engine engine(scene);
  // Asking the scene for the service is what ties Input to the engine's frames. The test does not
  // call the fixture's frame(), so the phases can only advance through the engine.
  scene.service<InputService>();
  Input::tap({1, 2});
  engine.frame(0.016f);
  EXPECT_EQ(Input::touchCount(), 1);
  engine.steps(1);
  EXPECT_EQ(phases(), std::vector<P>{P::Ended});
}

}  // namespace
