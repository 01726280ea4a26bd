/*
 * Gives physics tests a ready scene and engine, builders for the usual objects, and a component
 * that listens. A test builds objects through the fixture, attaches a probe where it wants to hear
 * hooks, steps the engine, then reads the probe's counters and last arguments. Time, the scheduler
 * and the material table outlive a single test, so they are reset before each one, whatever ran
 * earlier.
 */
#pragma once
// Scene helpers and a component that records what the physics layer tells an object.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Physics.h"
#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"

namespace phystest {

/// Counts the contact, trigger and joint-break hooks its object hears.
class PhysProbe : public eng::Component {
  COMPONENT(PhysProbe, eng::Component)
 public:
  int begin = 0, stay = 0, end = 0, enter = 0, triggerStay = 0, exit = 0, breaks = 0;
  eng::Collision lastBegin, lastStay, lastEnd;
  // Shared by enter, stay and exit: it points to the other collider of whichever came last.
  eng::Collider* lastTriggerOther = nullptr;
  eng::Joint* lastBroken = nullptr;
  // Step counts at the latest end and begin; -1 means no report yet, or no world when it came.
  long endStep = -1, beginStep = -1;
  std::function<void(const eng::Collision&)> onBegin;
  std::function<void(const eng::Collision&)> onEnd;
  std::function<void(const eng::Collision&)> onStay;
  void onContactBegin(const eng::Collision& c);
  void onContactStay(const eng::Collision& c);
  void onContactEnd(const eng::Collision& c);
  void onTriggerEnter(eng::Collider& other);
  void onTriggerStay(eng::Collider& other);
  void onTriggerExit(eng::Collider& other);
  void onJointBreak(eng::Joint& j);
};

class PhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Time::reset();
    eng::Scheduler::instance().clear();
    eng::PhysicsMaterials::reset();
  }
  void TearDown() override {
    // The scene goes first, so anything its objects schedule while being destroyed is cleared too.
    scene.clear();
    eng::Scheduler::instance().clear();
    eng::PhysicsMaterials::reset();
  }
  eng::PhysicsWorld& world() { return scene.service<eng::PhysicsWorld>(); }

  /// A static floor whose top is at y = top (a collider with no body: a private static body).
  eng::GameObject* floor(float top = 0, float width = 40, const std::string& material = "") {
    eng::GameObject* g = scene.create("Floor");
    // The box is 1 high, so its centre lies half a unit under the top: top = -3 gives y = -3.5.
    g->transform().setPosition(eng::Vec2{0, top - 0.5f});
    auto* c = g->addComponent<eng::BoxCollider2D>();
    c->setSize({width, 1});
    c->setSharedMaterial(material);
    return g;
  }
  /// A body with a box collider centred on its object.
  eng::GameObject* box(const std::string& name, eng::Vec2 pos, eng::Vec2 size = {1, 1},
                       eng::BodyType type = eng::BodyType::Dynamic, float mass = 1) {
    eng::GameObject* g = scene.create(name);
    g->transform().setPosition(pos);
    auto* rb = g->addComponent<eng::Rigidbody2D>();
    rb->setBodyType(type);
    rb->setMass(mass);
    g->addComponent<eng::BoxCollider2D>()->setSize(size);
    return g;
  }
  eng::GameObject* ball(const std::string& name, eng::Vec2 pos, float radius = 0.25f, float mass = 1) {
    eng::GameObject* g = scene.create(name);
    g->transform().setPosition(pos);
    g->addComponent<eng::Rigidbody2D>()->setMass(mass);
    g->addComponent<eng::CircleCollider2D>()->setRadius(radius);
    return g;
  }
  static eng::Rigidbody2D* body(eng::GameObject* g) { return g->getComponent<eng::Rigidbody2D>(); }
  static eng::Collider* collider(eng::GameObject* g) { return g->getComponent<eng::Collider>(); }
  // Adds a probe only if there is none, so repeated calls return the same counters.
  static PhysProbe* probe(eng::GameObject* g) {
    auto* p = g->getComponent<PhysProbe>();
    return p ? p : g->addComponent<PhysProbe>();
  }

  // The engine is built from the scene, so the scene must be declared first; it is then also
  // destroyed last.
  eng::Scene scene;
  eng::Engine engine{scene};
};

}  // namespace phystest
