#pragma once
// Small components shared by the core tests: they record what the engine calls on them.
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace coretest {

std::vector<std::string>& journal();

class Recorder : public eng::Component {
  COMPONENT(Recorder, eng::Component)
 public:
  std::string label = "r";
  eng::Ref<eng::GameObject> target;
  float value = 0;
  void visit(eng::FieldVisitor& v) override {
    Super::visit(v);
    v("label", label);
    v("target", target);
    v("value", value);
  }
  void onCreate() { journal().push_back(label + ".create"); }
  void onEnable() { journal().push_back(label + ".enable"); }
  void onStart() { journal().push_back(label + ".start(value=" + std::to_string(int(value)) + ")"); }
  void onStep() { journal().push_back(label + ".step"); }
  void onFrame() { journal().push_back(label + ".frame"); }
  void onLateFrame() { journal().push_back(label + ".late"); }
  void onDisable() { journal().push_back(label + ".disable"); }
  void onDestroy() { journal().push_back(label + ".destroy"); }
  static void describe(eng::TypeInfo& t) {
    t.message("Ping", &Recorder::Ping);
    t.message("Add", &Recorder::Add);
  }
  void Ping() { journal().push_back(label + ".Ping"); }
  void Add(float x) { value += x; }
};

/// Runs before everything else, as world settings must.
class Early : public eng::Component {
  COMPONENT(Early, eng::Component)
 public:
  void onCreate() { journal().push_back("early.create"); }
  void onStep() { journal().push_back("early.step"); }
  static void describe(eng::TypeInfo& t) { t.priority = -100; }
};

/// Inherits Recorder's operations and overrides one.
class Derived : public Recorder {
  COMPONENT(Derived, Recorder)
 public:
  static void describe(eng::TypeInfo& t) { t.message("Ping", &Derived::Ping2); }
  void Ping2() { journal().push_back(label + ".DerivedPing"); }
};

/// A component with no hooks at all (costs nothing per frame).
class Idle : public eng::Component {
  COMPONENT(Idle, eng::Component)
 public:
  int n = 0;
  void visit(eng::FieldVisitor& v) override { v("n", n); }
};

/// Makes `copies` copies of `preset` when created, under its own object or (atRoot) at the top of
/// the scene: naming its own object, every copy makes more (the way a broken template or mod would).
class SelfCopier : public eng::Component {
  COMPONENT(SelfCopier, eng::Component)
 public:
  eng::Ref<eng::GameObject> preset;
  int copies = 1;
  bool atRoot = false;
  void visit(eng::FieldVisitor& v) override {
    Super::visit(v);
    v("preset", preset);
    v("copies", copies);
    v("atRoot", atRoot);
  }
  void onCreate() {
    for (int i = 0; i < copies; ++i)
      if (eng::GameObject* p = preset.get()) scene().instantiate(*p, atRoot ? nullptr : &gameObject());
  }
};

}  // namespace coretest
