/*
 * Turns the physics contacts of one object into audio: one-shot clips through `source` when a
 * contact begins, a looped clip through `frictionSource` while it lasts. The start makes the
 * sources and caches the body; without a body the contact callbacks play nothing. Each frame
 * matches the pitch of both sources to the time scale, ends a scrape that no longer qualifies and
 * notes the turn rate that the next contact is measured against. The loop flag of `frictionSource`
 * doubles as the "scrape is on" state: the stay callback sets it, stopScrape clears it and both
 * rest tests read it.
 */
#include "world/HitSoundController.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Idle.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RestingStays.h"
#include "platform/time/Time.h"
#include "world/GlobalSetting.h"
#include "world/SoundController.h"
#include "world/WorldTags.h"

REGISTER_COMPONENT(HitSoundController)

using namespace eng;

namespace {
// At rest its stay report only stops a scrape (the body is not moving), and a silent one has no
// scrape to stop.
bool hitSoundIdleAtRest(const Component& c) {
  AudioSource* fs = static_cast<const HitSoundController&>(c).frictionSource.get();
  return !fs || !fs->loop;
}
[[maybe_unused]] const bool hitSoundRestRegistered =
    (RestingStays::add(HitSoundController::staticType(), &hitSoundIdleAtRest), true);

// Its sources already at the time scale's pitch, no scrape playing and the body's turn noted:
// its frame changes nothing while the body stands still.
bool hitSoundRestsWhileIdle(const Component& c) {
  const auto& h = static_cast<const HitSoundController&>(c);
  const float pitch = Time::timeScale();
  if (AudioSource* s = h.source.get(); s && s->pitch != pitch) return false;
  // A running scrape needs the frame, because the frame is one of the places that stop it.
  if (AudioSource* s = h.frictionSource.get(); s && (s->pitch != pitch || s->loop)) return false;
  const Rigidbody2D* body = h.rb.get();
  return !body || h.lastAngularVelocity == body->angularVelocity();
}
[[maybe_unused]] const bool hitSoundIdleRegistered = (Idle::rests(HitSoundController::staticType(), &hitSoundRestsWhileIdle),
                                              Idle::watch(+[] { return Time::timeScale(); }), true);

constexpr float kScrapeSpeed = 0.3f, kScrapeTurn = 15.f;

const SoundPack* packFor(int set) {
  SoundController* bank = SoundController::bank();
  return bank ? bank->set(set) : nullptr;
}
}  // namespace

void HitSoundController::visit(FieldVisitor& v) {
  Super::visit(v);
  v("source", source);
  v("frictionSource", frictionSource);
  v("rb", rb);
  v("mainCamera", mainCamera);
  v("lastAngularVelocity", lastAngularVelocity);
}

void HitSoundController::onStart() {
  // Audio sources already on the object are dropped, so the ones used below start with known
  // settings. The references are reset by hand, so the emptiness test further down does not depend
  // on when destroy takes effect.
  for (auto* s : gameObject().getComponents<AudioSource>()) {
    if (source.get() == s) source.reset();
    if (frictionSource.get() == s) frictionSource.reset();
    scene().destroy(s);
  }
  SoundController* bank = SoundController::bank();
  MixerGroup group = bank ? bank->group : MixerGroup::Effects;
  for (Ref<AudioSource>* r : {&source, &frictionSource}) {
    if (!*r) *r = gameObject().addComponent<AudioSource>();
    (*r)->group = group;
    (*r)->spatialBlend = 1;
    (*r)->minDistance = 10;
  }
  rb = gameObject().getComponent<Rigidbody2D>();
  mainCamera = GlobalSetting::camera();
}

void HitSoundController::onFrame() {
  float pitch = Time::timeScale();
  if (AudioSource* s = source.get()) s->pitch = pitch;
  if (AudioSource* s = frictionSource.get()) s->pitch = pitch;
  if (Rigidbody2D* body = rb.get()) {
    // A scrape needs sliding, not rolling: speed 2 with a turn of 5 degrees per second goes on,
    // speed 2 with a turn of 20 stops.
    if (body->velocity().length() <= kScrapeSpeed || std::fabs(body->angularVelocity()) >= kScrapeTurn) stopScrape();
    lastAngularVelocity = body->angularVelocity();
  }
}

// Only material code '8' looks at the tag; any other material goes straight to its own set. Bullet
// hits and scrapes skip this choice and use the material's set even for code '8'.
int HitSoundController::knockSet(const GameObject& obj, const std::string& materialName) {
  if (materials::code(materialName) == '8') {
    if (obj.compareTag(tags::Mechanic)) return 1;
    if (obj.compareTag(tags::Weapon)) return 2;
    if (obj.compareTag(tags::MelleeWeapon)) return 3;
    return 6;
  }
  return materials::soundSet(materialName);
}

void HitSoundController::onContactBegin(const Collision& c) {
  Rigidbody2D* body = rb.get();
  AudioSource* src = source.get();
  if (!body || !src || !c.collider) return;
  const std::string& mine = c.collider->materialName();
  // A bullet hit ends here even when no clip was found, so it does not also sound as a knock.
  if (c.otherCollider && c.otherCollider->gameObject().compareTag(tags::Bullet)) {
    if (const SoundPack* p = packFor(materials::soundSet(mine)))
      if (auto clip = SoundController::randomClip(p->bulletImpact)) src->playOneShot(clip, 0.3f);
    return;
  }
  float speed = c.relativeVelocity.length();
  // A slow touch still knocks if it changed the spin sharply: a turn going from 20 to -90 since
  // the last frame differs by 110 and passes.
  if (!(speed > 1 || std::fabs(body->angularVelocity() - lastAngularVelocity) > 100)) return;
  if (!c.otherCollider) return;
  const std::string& theirs = c.otherCollider->materialName();
  if (theirs.empty() || theirs == materials::Flesh || mine.empty()) return;
  // Volume grows with impact speed up to a cap: speed 4 gives 0.2, and from speed 6 on it stays at
  // 0.3.
  if (const SoundPack* p = packFor(knockSet(gameObject(), mine)))
    if (auto clip = SoundController::randomClip(p->softImpact))
      src->playOneShot(clip, std::clamp(speed / 20.f, 0.f, 0.3f));
}

void HitSoundController::onContactStay(const Collision& c) {
  Rigidbody2D* body = rb.get();
  AudioSource* fs = frictionSource.get();
  if (!body || !fs || !c.collider) return;
  float speed = body->velocity().length();
  if (speed > kScrapeSpeed && std::fabs(body->angularVelocity()) < kScrapeTurn) {
    // A body carried along by another at the same velocity does not scrape. A partner without a
    // rigidbody counts as standing ground.
    bool scrapes = !c.otherRigidbody || Vec2::distance(body->velocity(), c.otherRigidbody->velocity()) > 0.01f;
    const std::string& mine = c.collider->materialName();
    if (!scrapes || mine.empty()) return;
    // Set before the test for a playing loop, so the loudness follows the speed while the same
    // clip goes on.
    fs->volume = std::clamp(speed / 20.f, 0.f, 0.3f);
    if (fs->loop && fs->isPlaying()) return;
    const SoundPack* p = packFor(materials::soundSet(mine));
    auto clip = p ? SoundController::randomClip(p->friction) : nullptr;
    if (!clip) return;
    fs->clip = clip;
    fs->loop = true;
    fs->play();
  } else {
    stopScrape();
  }
}

void HitSoundController::onContactEnd(const Collision&) { stopScrape(); }

// Does nothing unless a scrape is on, so the frame and the contact callbacks may call it freely.
void HitSoundController::stopScrape() {
  AudioSource* fs = frictionSource.get();
  if (!fs || !fs->loop) return;
  fs->stop();
  fs->loop = false;
}
