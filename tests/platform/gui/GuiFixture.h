#pragma once
// A headless interface: a scene with the input and interface services, a screen canvas on a
// 1280 x 720 screen, and helpers to build rectangles and to touch the screen frame by frame.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/GuiService.h"
#include "platform/gui/RectTransform.h"
#include "platform/input/Input.h"
#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"

namespace guitest {

class GuiFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Time::reset();
    eng::Scheduler::instance().clear();
    eng::Input::reset();
    eng::Input::config() = eng::Input::Config{};
    eng::Screen::setSize(1280, 720);
    gui = &scene.service<eng::GuiService>();
    canvasObj = scene.create("Canvas");
    canvas = canvasObj->addComponent<eng::Canvas>();
  }
  void TearDown() override {
    scene.clear();
    eng::Scheduler::instance().clear();
    eng::Input::reset();
    eng::Screen::setSize(1280, 720);
  }

  /// A rectangle under parent (the canvas by default).
  eng::GameObject* node(const std::string& name, eng::Vec2 pos, eng::Vec2 size, eng::GameObject* parent = nullptr,
                        eng::Vec2 anchor = {0.5f, 0.5f}, eng::Vec2 pivot = {0.5f, 0.5f}) {
    eng::GameObject* o = scene.create(name, parent ? parent : canvasObj);
    auto& rt = eng::rectOf(*o);
    rt.pivot = pivot;
    rt.setAnchors(anchor, anchor);
    rt.setSizeDelta(size);
    rt.setAnchoredPosition(pos);
    return o;
  }
  /// Screen rectangle of an object after a layout pass.
  eng::Rect screenRect(eng::GameObject* o) {
    gui->layout();
    return eng::rectOf(*o).screenRect();
  }
  /// One frame of real time dt.
  void frame(float dt = 1.f / 60) { engine.frame(dt); }
  /// A tap at a screen point, played over the two frames it takes.
  void tapAt(eng::Vec2 p) {
    eng::Input::tap(p);
    frame();
    frame();
  }

  eng::Scene scene;
  eng::Engine engine{scene};
  eng::GuiService* gui = nullptr;
  eng::GameObject* canvasObj = nullptr;
  eng::Canvas* canvas = nullptr;
};

inline void expectRect(eng::Rect got, eng::Rect want, float tol = 0.01f) {
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
  EXPECT_NEAR(got.w, want.w, tol);
  EXPECT_NEAR(got.h, want.h, tol);
}

}  // namespace guitest
