#pragma once
// A fresh scene with the world's shared state at its defaults, and builders for the objects the
// world tests use.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"
#include "world/GlobalSetting.h"
#include "world/Properties.h"

class WorldTest : public ::testing::Test {
 public:
  /// A w x h pixel sprite at ppu pixels per unit (opaque, so masks and particle shapes work).
  static std::shared_ptr<eng::Sprite> sprite(int w = 100, int h = 100, float ppu = 100) {
    auto tex = eng::Texture::create(w, h, {255, 255, 255, 255});
    return eng::Sprite::create(tex, {0, 0, float(w), float(h)}, {0.5f, 0.5f}, ppu, "test");
  }

 protected:
  void SetUp() override {
    eng::Time::reset();
    eng::Scheduler::instance().clear();
    eng::Random::seed(7);
    GlobalSetting::resetShared();
  }
  void TearDown() override {
    scene.clear();
    eng::Scheduler::instance().clear();
    GlobalSetting::resetShared();
    eng::Time::reset();
  }

  /// A template object under an inactive holder (as templates are): its components do not run
  /// until it is cloned, and its clones are active.
  eng::GameObject* templateObject(const std::string& name) {
    if (!holder_) {
      holder_ = scene.create("TestTemplates");
      holder_->setActive(false);
    }
    return scene.create(name, holder_);
  }

  /// A fire effect template like the game's: a looping sprite-shaped emitter.
  eng::GameObject* fireTemplate() {
    eng::GameObject* f = templateObject("Fire");
    f->tag = "Particle";
    auto* ps = f->addComponent<eng::ParticleSystem>();
    ps->startLifetime = eng::MinMax(0.3f);
    ps->looping = true;
    GlobalSetting::fireEffect = f;
    return f;
  }

  struct Item {
    eng::GameObject* obj;
    Properties* props;
    eng::Rigidbody2D* rb;
    eng::BoxCollider2D* box;
  };
  /// A dynamic box item with a sprite, built inactive and then activated (as a spawned clone is).
  Item item(const std::string& name, eng::Vec2 pos = {}, eng::Vec2 size = {1, 1}, const std::string& material = "DE_Wood",
            bool body = true) {
    eng::GameObject* o = scene.create(name);
    o->setActive(false);
    o->transform().setPosition(pos);
    eng::Rigidbody2D* rb = body ? o->addComponent<eng::Rigidbody2D>() : nullptr;
    auto* box = o->addComponent<eng::BoxCollider2D>();
    box->setSize(size);
    box->setSharedMaterial(material);
    o->addComponent<eng::SpriteRenderer>()->sprite = sprite(int(size.x * 100), int(size.y * 100));
    auto* p = o->addComponent<Properties>();
    o->setActive(true);
    return {o, p, rb, box};
  }

  /// Runs frames of dt scaled seconds (physics steps follow the scaled time).
  void frames(int n, float dt = 1.f / 60) {
    for (int i = 0; i < n; ++i) engine.frame(dt);
  }

  eng::Scene scene;
  eng::Engine engine{scene};

 private:
  eng::GameObject* holder_ = nullptr;
};
