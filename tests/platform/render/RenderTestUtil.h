#pragma once
// Shared set-up for the drawing tests: a fresh scene and clocks, pictures made in code.
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"

namespace rendertest {

/// A w x h texture whose every pixel is unique: r = x * 8, g = y * 8, b = 100, opaque.
inline std::shared_ptr<eng::Texture> gradientTexture(int w, int h) {
  auto t = eng::Texture::create(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) t->setPixel32(x, y, {uint8_t(x * 8), uint8_t(y * 8), 100, 255});
  return t;
}

inline std::shared_ptr<eng::Texture> solidTexture(int w, int h, eng::Color32 c) { return eng::Texture::create(w, h, c); }

inline std::shared_ptr<eng::Sprite> spriteOf(std::shared_ptr<eng::Texture> t, float ppu = 100) {
  return eng::Sprite::create(std::move(t), {}, {0.5f, 0.5f}, ppu);
}

class RenderFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Time::reset();
    eng::Scheduler::instance().clear();
    eng::Screen::setSize(1280, 720);
  }
  void TearDown() override {
    scene.clear();
    eng::Scheduler::instance().clear();
    eng::Time::reset();
  }
  /// A camera object at (x, y) showing size units above and below.
  eng::Camera* camera(eng::Vec2 at = {0, 0}, float size = 5, const char* tag = "MainCamera") {
    auto* o = scene.create("Camera");
    o->tag = tag;
    o->transform().setPosition(eng::Vec3(at, -10));
    auto* c = o->addComponent<eng::Camera>();
    c->orthographicSize = size;
    return c;
  }
  eng::SpriteRenderer* sprite(const char* name, std::shared_ptr<eng::Sprite> s, eng::Vec2 at = {0, 0},
                              eng::GameObject* parent = nullptr) {
    auto* o = scene.create(name, parent);
    o->transform().setPosition(at);
    auto* r = o->addComponent<eng::SpriteRenderer>();
    r->sprite = std::move(s);
    return r;
  }
  eng::Scene scene;
  eng::Engine engine{scene};
};

}  // namespace rendertest
