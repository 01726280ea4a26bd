/*
 * Turns a hard contact, used-up health or full charring into one shattering, and moves or fades
 * loose fragments. onContactBegin, Hit and onFrame all end in Break, which runs its steps in a
 * fixed order and destroys the object last, because the steps still read its transform, sprite,
 * Properties and undo entry. The resting test given to Idle has to agree with onFrame, and Hit and
 * MakeBreakable wake the object before they change health. FakePhysic and Desintegrate work on
 * their own, by step and by frame, and end by destroying their object.
 */
#include "world/Breakable.h"

#include <algorithm>

#include "humans/ParticleColorSet.h"
#include "world/RigidBodyData.h"
#include "world/UndoBehaviour.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Idle.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/time/Time.h"
#include "world/DecalManager.h"
#include "world/GlobalSetting.h"
#include "world/Properties.h"
#include "world/SoundController.h"
#include "world/WorldTags.h"

REGISTER_COMPONENT(Breakable)
REGISTER_COMPONENT(GibsDisableCollision)
REGISTER_COMPONENT(FakePhysic)
REGISTER_COMPONENT(Desintegrate)

using namespace eng;

namespace {
// Whole and not charred through: its frame breaks nothing.
bool breakableRests(const Component& c) {
  // Mirrors the two break conditions of onFrame. Change both together, or an object could rest
  // while its frame still has a break to make.
  const auto& b = static_cast<const Breakable&>(c);
  if (b.health < 0) return false;
  const auto* props = b.gameObject().getComponent<Properties>();
  return !(props && props->burnScale() >= 1);
}
// The comma expression yields true after the call, so the registration runs during static
// initialisation.
[[maybe_unused]] const bool breakableRestRegistered = (Idle::rests(Breakable::staticType(), &breakableRests), true);
}  // namespace

void Breakable::describe(TypeInfo& t) {
  t.message("Hit", &Breakable::Hit);
  t.message("Break", &Breakable::Break);
  t.message("MakeBreakable", &Breakable::MakeBreakable);
}

void Breakable::visit(FieldVisitor& v) {
  Super::visit(v);
  v("gibsContainer", gibsContainer);
  v("soundEmitter", soundEmitter);
  v("onDestroyEffect", onDestroyEffect);
  v("breakSounds", breakSounds);
  v("health", health);
  v("breakForce", breakForce);
  v("paintOnBreak", paintOnBreak);
  v("breakable", breakable);
  v("paintColor", paintColor);
  v("breaked", breaked);
  v("maxHealth", maxHealth);
}

// Full health is whatever health holds at this moment; MakeBreakable later restores that value.
void Breakable::onCreate() {
  soundEmitter = GlobalSetting::soundEmmiter;
  maxHealth = health;
}

// Break may be called on many frames in a row here, for instance while breakable is false; its own
// checks make the repeats harmless.
void Breakable::onFrame() {
  auto* props = gameObject().getComponent<Properties>();
  if ((props && props->burnScale() >= 1) || health < 0) Break();
}

void Breakable::onContactBegin(const Collision& c) {
  // Bullets never break the object by contact speed, however fast they are.
  if (c.otherCollider && c.otherCollider->gameObject().compareTag(tags::Bullet)) return;
  // The comparison is strict: with breakForce 50, a contact at 50 holds and one at 51 breaks.
  if (c.relativeVelocity.length() > breakForce) Break();
}

void Breakable::Hit(float damage) {
  Idle::wake(gameObject());  // acted on: a resting object runs again
  // Health drops even while breakable is false. With health 50, a Hit of 50 leaves 0 and calls
  // Break.
  health -= damage;
  if (health <= 0) Break();
}

void Breakable::MakeBreakable() {
  Idle::wake(gameObject());  // acted on: a resting object runs again
  breakable = true;
  // Refilled so that damage taken while unbreakable does not break the object on its next frame.
  health = maxHealth;
}

int Breakable::subscribeOnBreak(std::function<void()> fn) {
  // Ids count up from 1 and are not reused, so an old id cannot remove a newer listener.
  int id = onBreak_.next++;
  onBreak_.list.emplace_back(id, std::move(fn));
  return id;
}

void Breakable::unsubscribeOnBreak(int id) {
  std::erase_if(onBreak_.list, [id](const auto& e) { return e.first == id; });
}

void Breakable::Break() {
  if (breaked || !breakable) return;
  // Set before the listeners run, so one that calls Hit or Break again returns at the check above
  // instead of shattering the object twice.
  breaked = true;
  // Iterates over a copy, since a listener may subscribe or unsubscribe while it runs. One removed
  // during the loop is still called this time.
  auto listeners = onBreak_.list;
  for (auto& [id, fn] : listeners) fn();
  if (paintOnBreak) paintAround();
  // Attachments have to leave before the destroy below, or they would go with the object.
  releaseChildren();
  playSound();
  playBurst();
  makeDebris();
  scene().destroy(&gameObject());
}

void Breakable::paintAround() {
  DecalManager* manager = GlobalSetting::decalManager.get();
  if (!manager) return;
  Vec2 pos = transform().position2();
  Color c = paintColor;
  c.a += 0.3f;
  // Held as Refs because AddDecal can destroy crowded decals, so an entry may be gone by the time
  // the loop reaches it.
  std::vector<Ref<Collider>> near;
  for (Collider* col : Physics2D::overlapCircleAll(scene(), pos, 0.2f)) near.emplace_back(col);
  for (auto& ref : near) {
    Collider* col = ref.get();
    // Our own colliders go with us.
    if (!col || &col->gameObject() == &gameObject() || col->gameObject().compareTag(tags::Ragdoll)) continue;
    manager->AddDecal(&col->gameObject(), 0, col->closestPoint(pos), {0.3f, 0.3f, 0.3f}, c);
  }
}

void Breakable::releaseChildren() {
  // The pointers are copied first because setParent changes the child list being walked.
  std::vector<GameObject*> kids;
  for (auto& ch : gameObject().children()) kids.push_back(ch.get());
  for (GameObject* ch : kids) {
    if (ch->compareTag(tags::Editor) || ch->compareTag(tags::Particle) || ch->compareTag(tags::EffectParticle) ||
        ch->getComponent<RigidBodyData>())
      scene().destroy(ch);
    else
      ch->transform().setParent(nullptr, true);
  }
}

void Breakable::playSound() {
  AudioClipPtr clip = SoundController::randomClip(breakSounds);
  if (!clip) return;
  Vec3 pos = transform().position();
  if (GameObject* tmpl = soundEmitter.get()) {
    // The emitter is an object of its own, not a child, so the sound goes on after this object is
    // destroyed.
    GameObject* o = scene().instantiate(*tmpl, pos, 0);
    AudioSource* src = o->getComponent<AudioSource>();
    if (!src) src = o->addComponent<AudioSource>();
    src->clip = clip;
    src->group = GlobalSetting::effectsAudioMixerGroup;
    // Pitch follows the time scale: at 0.5 the clip plays at half speed and sounds lower.
    src->pitch = Time::timeScale();
    src->destroyWhenDone = true;
    src->play();
  } else {
    OneShot::play(scene(), clip, pos, 1, Time::timeScale(), GlobalSetting::effectsAudioMixerGroup);
  }
}

void Breakable::playBurst() {
  GameObject* tmpl = onDestroyEffect.get();
  if (!tmpl) return;
  GameObject* fx = scene().instantiate(*tmpl, transform().position(), transform().rotation());
  // The burst has no parent, so it takes the object's full world scale rather than the local one.
  fx->transform().setLocalScale(transform().lossyScale());
  auto* sr = gameObject().getComponent<SpriteRenderer>();
  for (auto* ps : fx->getComponents<ParticleSystem>())
    if (sr && sr->sprite) {
      // Shape and tint are set before play, so the first particles already have them.
      ps->shape = ParticleShape::Sprite;
      ps->shapeSprite = sr->sprite;
    }
  if (auto* tint = fx->getComponent<ParticleColorSet>()) tint->SetColor(paintColor);
  if (auto* ps = fx->getComponent<ParticleSystem>()) ps->play(true);
}

void Breakable::makeDebris() {
  GameObject* tmpl = gibsContainer.get();
  if (!tmpl) return;
  GameObject* gibs = scene().instantiate(*tmpl, transform().position(), transform().rotation());
  gibs->transform().setLocalScale(transform().localScale());

  UndoContainer* undo = nullptr;
  // Looked up while the broken object still exists, since it is the key to its undo entry.
  if (UndoBehaviour* u = GlobalSetting::undoBehaviour.get()) undo = u->find(gameObject());

  auto* props = gameObject().getComponent<Properties>();
  std::vector<Collider*> colliders = gibs->getComponentsInChildren<Collider>();
  // Visits each pair once: 4 colliders give 6 pairs.
  for (size_t i = 0; i < colliders.size(); ++i)
    for (size_t j = i + 1; j < colliders.size(); ++j) {
      if (props) props->AddCollidersIgnore(colliders[i], colliders[j]);
      else Physics2D::ignoreCollision(*colliders[i], *colliders[j], true);
    }

  // Without Properties the pieces start at rest and uncharred.
  Vec2 v = props ? props->lastVelocity.xy() : Vec2{};
  float burn = props ? props->burnScale() : 0.f;
  for (auto* body : gibs->getComponentsInChildren<Rigidbody2D>()) {
    if (!body->isStatic()) body->setVelocity(v);
    if (!props) continue;
    if (auto* piece = body->gameObject().getComponent<Properties>()) {
      if (piece->thisMaterial) piece->thisMaterial->setFloat("_BurnScale", burn);
      // lastTemperature stays the ambient one the piece started with, so a hot object's debris
      // sees the jump and catches fire on its first frame (unless charred through).
      piece->temperature = props->temperature;
    }
  }

  std::vector<GameObject*> pieces;
  for (auto& ch : gibs->children()) pieces.push_back(ch.get());
  for (GameObject* p : pieces) {
    // Pieces leave the container before it is destroyed below; otherwise they would be destroyed
    // with it.
    p->transform().setParent(nullptr, true);
    if (undo) undo->obj.emplace_back(p);
  }
  scene().destroy(gibs);
}

// ---- debris helpers ----

void GibsDisableCollision::onStart() {
  invoke([this] { gameObject().setLayer(layers::NoCollide); }, 0.2f);
}

void FakePhysic::visit(FieldVisitor& v) {
  Super::visit(v);
  v("xShift", xShift);
  v("yShift", yShift);
  v("turn", turn);
}

void FakePhysic::onCreate() {
  xShift = Random::range(-0.5f, 0.5f);
  yShift = Random::range(0.4f, 0.7f);
  turn = Random::range(-0.2f, 0.2f);
}

void FakePhysic::onStep() {
  Vec3 p = transform().position();
  transform().setPosition(Vec3(p.x + xShift, p.y + yShift, p.z));
  // Acts as gravity per step. A yShift of 0.6 rises for about 20 steps, some 6.3 units in all, and
  // then falls faster and faster.
  yShift -= 0.03f;
  transform().setRotation(transform().rotation() + turn);
  if (transform().position().y < -30) scene().destroy(&gameObject());
}

void Desintegrate::onCreate() {
  auto* sr = gameObject().getComponent<SpriteRenderer>();
  if (!sr) {
    // Removes only this component; an object with no sprite stays as it is.
    scene().destroy(this);
    return;
  }
  renderer_ = sr;
}

void Desintegrate::onFrame() {
  SpriteRenderer* sr = renderer_.get();
  if (!sr) return;
  float dt = Time::deltaTime();
  if (sr->color.a > 0) {
    Color& c = sr->color;
    // Colour falls by 1 per second and alpha by 0.9, so an opaque white sprite is black after 1 s
    // and gone after about 1.1 s.
    c = {mathf::clamp01(c.r - dt), mathf::clamp01(c.g - dt), mathf::clamp01(c.b - dt), mathf::clamp01(c.a - 0.9f * dt)};
    // The frame that brings alpha to 0 goes on to the clean-up, as does the first frame of a
    // sprite that was already transparent.
    if (c.a > 0) return;
  }
  for (auto* ps : gameObject().getComponentsInChildren<ParticleSystem>())
    if (ps->gameObject().compareTag(tags::Particle)) ps->stop(true, false);
  // Children move up to this object's parent, or to no parent, before the destroy. Each move
  // shortens the child list, which ends the loop.
  Transform* parent = transform().parent();
  while (transform().childCount() > 0) transform().child(0)->setParent(parent, true);
  scene().destroy(&gameObject());
}
