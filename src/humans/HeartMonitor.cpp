/*
 * Follows one upper body in front of the screen and turns its head's integrity into a beat. Each
 * frame finds or keeps the body, derives speed and colour, and detects beats from a sine wave. A
 * beat leaves its height in pulseAddition, which the separate 0.1 s update moves into the
 * scrolling line. The flags for the flat-line sound belong to the watched body and are cleared
 * when it leaves the box.
 */
#include "humans/HeartMonitor.h"

#include <algorithm>
#include <cmath>

#include "humans/Bandage.h"
#include "humans/HumanController.h"
#include "humans/Head.h"
#include "humans/Splint.h"
#include "humans/Wear.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/time/Time.h"
#include "world/Properties.h"
#include "world/WorldTags.h"

REGISTER_COMPONENT(HeartMonitor)

using namespace eng;

namespace {

constexpr Vec2 kSenseOffset{0.03868032f, 0};
constexpr Vec2 kSenseSize{0.3017821f, 0.3226644f};

// Hue is in turns and wraps around, and the result is opaque. The hue times 6 gives the sector in
// its whole part and the blend within it in the fraction.
Color hsv(float h, float s, float v) {
  h = (h - std::floor(h)) * 6;
  int i = int(h) % 6;
  float f = h - std::floor(h), p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  switch (i) {
    case 0: return {v, t, p, 1};
    case 1: return {q, v, p, 1};
    case 2: return {p, v, t, 1};
    case 3: return {p, q, v, 1};
    case 4: return {t, p, v, 1};
    default: return {v, p, q, 1};
  }
}

}  // namespace

void HeartMonitor::visit(FieldVisitor& v) {
  Super::visit(v);
  v("heartSprite", heartSprite);
  v("lineRenderer", lineRenderer);
  v("audioSource", audioSource);
  v("deadAudioSource", deadAudioSource);
  v("monitor", monitor);
  v("heart", heart);
  v("upperBody", upperBody);
  v("filter", filter);
  v("pulseAddition", pulseAddition);
  v("pulseLine", pulseLine);
  v("lastSin", lastSin);
  v("tick", tick);
  v("deadSound", deadSound);
  v("wasAlive", wasAlive);
}

float HeartMonitor::speedFor(float i) {
  if (i > 400) return (2 - std::clamp(i, 0.f, 800.f) / 400) * 5 + 2;
  return 7 - (1 - std::clamp(i, 0.f, 400.f) / 400) * 7;
}

Color HeartMonitor::colorFor(float i) {
  if (i == 0) return {0, 0, 0, 1};
  // The hue runs from 0 to 116 degrees: integrity 500 gives 58 degrees, a yellow.
  return hsv(std::clamp(i, 0.f, 1000.f) * 0.116f / 360, 1, 0.8f);
}

float HeartMonitor::speed() const { return speed_; }

void HeartMonitor::onStart() {
  pulseLine.clear();
  for (int i = 0; i < kPoints; ++i) pulseLine.push_back({0.028f * float(i) - 0.12f, kBaseLine});
  startTime_ = Time::time();
  invokeRepeating([this] { PulseUpdate(); }, 0, 0.1f);
}

void HeartMonitor::PulseUpdate() {
  if (pulseLine.size() < size_t(kPoints)) return;
  // Only heights move; each point keeps its x, from -0.12 to 0.16.
  for (int i = 0; i + 1 < kPoints; ++i) pulseLine[size_t(i)].y = pulseLine[size_t(i) + 1].y;
  Vec2& last = pulseLine[size_t(kPoints) - 1];
  // A beat lifts the newest point for one update: -0.11 becomes -0.06, and the next update sees it
  // raised, drops the addition and returns to the base line.
  if (last.y != kBaseLine) pulseAddition = 0;
  last.y = pulseAddition + kBaseLine;
}

void HeartMonitor::watch(const std::vector<Collider*>& around) {
  for (Collider* c : around) {
    GameObject& o = c->gameObject();
    // If several upper bodies are in the box, the last one in the list is taken.
    if (o.getComponent<HumanController>() && o.name == "UpperBody") upperBody = &o;
  }
}

void HeartMonitor::onFrame() {
  float scale = Time::timeScale();
  if (AudioSource* a = audioSource.get()) a->pitch = scale;
  if (AudioSource* a = deadAudioSource.get()) a->pitch = scale;
  if (LineRenderer* lr = lineRenderer.get()) {
    lr->useWorldSpace = true;
    lr->setPositionCount(int(pulseLine.size()));
    for (size_t i = 0; i < pulseLine.size(); ++i)
      lr->setPosition(int(i), Vec3(transform().transformPoint(pulseLine[i]), transform().position().z - 0.01f));
  }
  std::vector<Collider*> around = Physics2D::overlapBoxAll(scene(), transform().position2() + kSenseOffset, kSenseSize, 0);
  SpriteRenderer* hs = heartSprite.get();
  // A body found here is first shown on the next frame.
  if (!upperBody) {
    if (hs) hs->color.a = 0;
    watch(around);
    return;
  }
  if (hs) hs->color.a = 1;
  bool stillThere = std::any_of(around.begin(), around.end(), [&](Collider* c) { return &c->gameObject() == upperBody.get(); });
  if (!stillThere) {
    upperBody.reset();
    deadSound = false;
    wasAlive = false;
    // Looks again at once, so another body in the box can take over within the same frame.
    watch(around);
  }
  GameObject* body = upperBody.get();
  if (!body) return;
  auto* limb = body->getComponent<HumanController>();
  Head* hd = limb ? limb->headComponent() : nullptr;
  // Without a head the integrity counts as 0, which gives speed 0 and black.
  float integrity = hd ? hd->integrity : 0;
  if (GameObject* h = heart.get()) {
    h->transform().setPosition(body->transform().position());
    h->transform().setRotation(body->transform().rotation());
    h->transform().setLocalScale(body->transform().localScale());
  }
  speed_ = speedFor(integrity);
  Color col = colorFor(integrity);
  if (hs) {
    hs->material().setFloat("_Speed", speed_);
    hs->material().setColor("_Color", col);
    hs->color = {col.r, col.g, col.b, hs->color.a};
  }
  HumanController* headLimb = limb ? limb->headController() : nullptr;
  // A missing head controller is treated like a dead one. The flat line needs wasAlive, so a body
  // that was dead on arrival stays silent.
  if (headLimb && headLimb->health != 0) {
    wasAlive = true;
    if (AudioSource* d = deadAudioSource.get()) d->stop();
    deadSound = false;
  } else if (!deadSound && wasAlive) {
    if (AudioSource* d = deadAudioSource.get()) d->play();
    deadSound = true;
  }
  float t = float(Time::time() - startTime_);
  // The absolute sine peaks every pi / speed seconds, about 0.45 s at speed 7 and 1.57 s at speed
  // 2.
  float s = std::abs(std::sin(t * speed_ - 3));
  // A falling or level wave arms the next beat, and the first rising frame fires it. At speed 0
  // the wave holds still, so it cannot keep beating.
  if (!(s > lastSin)) {
    pulseAddition = 0;
    tick = true;
  } else if (tick && scale != 0) {
    if (AudioSource* a = audioSource.get()) a->play();
    pulseAddition = kBeatHeight;
    tick = false;
  }
  lastSin = s;
}

void HeartMonitor::onContactBegin(const Collision& c) {
  Collider* screen = monitor.get();
  Collider* other = c.otherCollider;
  // Contacts of the monitor's other colliders are left alone; only the screen lets bodies and
  // wearable pieces pass in front.
  if (!screen || !other || c.collider != screen) return;
  GameObject& o = other->gameObject();
  bool worn = o.getComponent<Wear>() || o.getComponent<Splint>() || o.getComponent<Bandage>();
  if (o.compareTag(tags::Ragdoll) || worn)
    if (auto* p = gameObject().getComponent<Properties>()) p->AddCollidersIgnore(screen, other);
}
