#pragma once
// The humans' fixture (materials, templates, services, a human on demand) plus what the weapons'
// tests build around it: slabs of one material, projectiles fired by hand, guns held still.
#include <string>
#include <vector>

#include "../humans/HumanFixture.h"
#include "platform/physics/Physics2D.h"
#include "weapons/Bullet.h"
#include "weapons/Gun.h"
#include "weapons/ItemThrower.h"
#include "weapons/Laser.h"
#include "weapons/ProtoBullet.h"
#include "world/Breakable.h"

class WeaponsTest : public HumanTest {
 protected:
  /// A static box of a material, `thick` wide along x, 2 units tall, its left face at x.
  eng::GameObject* slab(const std::string& material, float thick, float x = 0, const std::string& tag = "") {
    eng::GameObject* o = scene.create("Slab " + material);
    if (!tag.empty()) o->tag = tag;
    o->transform().setPosition(eng::Vec2{x + thick / 2, 0});
    auto* rb = o->addComponent<eng::Rigidbody2D>();
    rb->setBodyType(eng::BodyType::Static);
    auto* box = o->addComponent<eng::BoxCollider2D>();
    box->setSize({thick, 2});
    if (!material.empty()) box->setSharedMaterial(material);
    return o;
  }
  /// A water area (a trigger tagged "Water") over the box from a to b.
  eng::GameObject* water(eng::Vec2 a, eng::Vec2 b) {
    eng::GameObject* o = scene.create("Water");
    o->tag = "Water";
    o->transform().setPosition((a + b) * 0.5f);
    auto* box = o->addComponent<eng::BoxCollider2D>();
    box->setSize(b - a);
    box->setTrigger(true);
    return o;
  }
  /// A bullet of the game's template flying along +x from a point.
  Bullet* fire(float penetration, eng::Vec2 from = {-1, 0}, float angle = 0, const std::string& tmpl = "Bullet") {
    eng::GameObject* b = eng::Templates::spawn(scene, tmpl, from);
    EXPECT_NE(b, nullptr);
    auto* bullet = b->getComponent<Bullet>();
    bullet->penetration = penetration;
    bullet->angle = angle;
    bullet->damage = 30;
    return bullet;
  }
  /// A gun of the game's template hanging still in the air (kinematic), pointing along +x.
  Gun* gun(const std::string& name = "Pistol", eng::Vec2 at = {0, 5}) {
    eng::GameObject* g = eng::Templates::spawn(scene, name, at);
    EXPECT_NE(g, nullptr) << name;
    g->getComponent<eng::Rigidbody2D>()->setBodyType(eng::BodyType::Kinematic);
    return g->getComponent<Gun>();
  }
  /// Every live projectile component of a type in the scene.
  template <class T>
  std::vector<T*> live() {
    std::vector<T*> out;
    for (T* t : scene.findObjectsOfType<T>())
      if (!t->gameObject().isDestroying() && !t->gone()) out.push_back(t);
    return out;
  }
  /// Runs frames until the condition holds (at most n); true when it did.
  template <class F>
  bool until(F done, int n = 300) {
    for (int i = 0; i < n; ++i) {
      if (done()) return true;
      engine.frame(1.f / 60);
    }
    return done();
  }
};
