#pragma once
// A scene with a screen canvas on a 1280 x 720 screen, run in whole engine frames of real time.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/GuiService.h"
#include "platform/gui/RectTransform.h"
#include "platform/input/Input.h"
#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"

namespace uitest {

class UiFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Time::reset();
    eng::Scheduler::instance().clear();
    eng::Input::reset();
    eng::Screen::setSize(1280, 720);
    canvasObj = scene.create("Canvas");
    canvasObj->addComponent<eng::Canvas>();
  }
  void TearDown() override {
    scene.clear();
    eng::Scheduler::instance().clear();
    eng::Input::reset();
    eng::Time::reset();
  }
  /// A rectangle on the canvas at an anchored position.
  eng::GameObject* panel(const std::string& name, eng::Vec2 pos, eng::Vec2 size = {100, 50}) {
    eng::GameObject* o = scene.create(name, canvasObj);
    auto& r = eng::rectOf(*o);
    r.setSizeDelta(size);
    r.setAnchoredPosition(pos);
    return o;
  }
  void frame(float dt = 1.f / 60) { engine.frame(dt); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  /// Frames of dt until seconds of real time have passed.
  void run(float seconds, float dt = 1.f / 60) {
    double end = eng::Time::unscaledTime() + seconds - 1e-6;
    while (eng::Time::unscaledTime() < end) frame(dt);
  }
  static eng::Vec2 pos(eng::GameObject* o) { return eng::rectOf(*o).anchoredPosition(); }

  eng::Scene scene;
  eng::Engine engine{scene};
  eng::GameObject* canvasObj = nullptr;
};

}  // namespace uitest
