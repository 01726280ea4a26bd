#include "weapons/Bullet.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/time/Time.h"
#include "weapons/ProjectileHit.h"
#include "world/WorldTags.h"

REGISTER_COMPONENT(Bullet)

using namespace eng;

void Bullet::visit(FieldVisitor& v) {
  Super::visit(v);
  v("damage", damage);
  v("penetration", penetration);
  v("angle", angle);
  v("speed", speed);
  v("maxAngle", maxAngle);
  v("MetalSpark", MetalSpark);
  v("WoodGib", WoodGib);
  v("HitSmoke", HitSmoke);
  v("DefaultHit", DefaultHit);
  v("particle", particle);
  v("thisPenetration", thisPenetration);
  v("lastPos", lastPos);
  v("rigbody", rigbody);
}

void Bullet::onStart() {
  thisPenetration = penetration / 20;
  rigbody = gameObject().getComponent<Rigidbody2D>();
  origin_ = transform().position2();
  started_ = true;
  // Under way from the first step on, not a frame later.
  fly();
}

Vec2 Bullet::flightVelocity() const {
  return {std::cos(angle * 0.0175f) * speed, std::sin(angle * 0.0175f) * speed - 0.2f};
}

void Bullet::fly() {
  if (Rigidbody2D* rb = rigbody.get()) {
    rb->setRotation(angle);
    rb->setVelocity(flightVelocity());
  } else {
    transform().setRotation(angle);
  }
}

void Bullet::end() {
  if (gone_) return;
  gone_ = true;
  scene().destroy(&gameObject());
}

void Bullet::onFrame() {
  if (gone_) return;
  fly();
  if (speed < kMinSpeed) end();
  // A shot into the open would fly on forever.
  else if ((transform().position2() - origin_).length() > kMaxRange) end();
}

void Bullet::onStep() {
  if (gone_ || inWater_ == 0) return;
  if (speed > 0 && penetration > 0) {
    speed += speed * (-150.f / penetration) * Time::deltaTime();
    if (speed < 0) speed = 0;
  } else {
    // No resistance to water at all (penetration 0) stops the bullet dead rather than dividing by 0.
    speed = 0;
  }
}

void Bullet::onContactBegin(const Collision& c) {
  if (gone_ || !c.otherCollider) return;
  Collider& other = *c.otherCollider;
  lastPos = c.contacts.empty() ? transform().position2() : c.contacts.back().point;
  // Contact points lie in the collision skin, a little outside the shape: the crossing starts at
  // the shape's outline, or thin walls of costly materials would charge the skin as well.
  if (projectile::hasMaterial(&other)) lastPos = other.closestPoint(lastPos);
  if (projectile::hasMaterial(&other) && !projectile::isProjectile(other)) {
    HitEffect(other, false);
    if (!gone_) PenetrationLoss(other.materialName(), kEntryLength);
    if (Breakable* b = projectile::onHitObject<Breakable>(other)) {
      b->health -= damage;
      if (b->health <= 0) b->Break();
    }
  }
  if (c.collider) Physics2D::ignoreCollision(*c.collider, other);
  // The solver has already pushed back on this contact: go on straight through.
  if (!gone_) fly();
}

void Bullet::onContactEnd(const Collision& c) {
  if (gone_ || !c.otherCollider) return;
  Collider& other = *c.otherCollider;
  // Bullets never hit bullets: leaving another one (its collider is metal) costs nothing.
  if (projectile::isProjectile(other)) return;
  if (projectile::hasMaterial(&other)) {
    float length = (other.closestPoint(transform().position2()) - lastPos).length();
    PenetrationLoss(other.materialName(), length);
    if (!gone_ && thisPenetration > 0) HitEffect(other, true);
  } else if (!projectile::isProjectile(other)) {
    end();
  }
}

void Bullet::PenetrationLoss(std::string_view materialName, float length) {
  if (gone_) return;
  char code = materials::code(materialName);
  const MaterialInfo* m = materials::find(code);
  if (!m) {
    Log::info("No material");
    end();
    return;
  }
  if (m->penetrationLoss < 0) {  // code "6"
    end();
    return;
  }
  thisPenetration -= length * m->penetrationLoss;
  if (thisPenetration <= 0) end();
}

void Bullet::HitEffect(Collider& other, bool exit) {
  if (!projectile::hasMaterial(&other)) return;
  Vec2 hit;
  if (exit) {
    angle += 180;
    hit = other.closestPoint(transform().position2() + transform().right());
    // Out on the far side of the object.
    Vec3 p = transform().position();
    if (Rigidbody2D* rb = rigbody.get()) rb->setPosition(hit);
    else transform().setPosition(Vec3(hit, p.z));
  } else {
    hit = other.closestPoint(transform().position2());
  }
  float r = angle;
  auto spawn = [&](GameObject* tmpl) -> GameObject* {
    return tmpl ? scene().instantiate(*tmpl, Vec3(hit, 0), r) : nullptr;
  };
  switch (materials::code(other.materialName())) {
    case '3':
      if (HumanController* limb = projectile::onHitObject<HumanController>(other)) limb->Hit(hit, damage, r);
      break;
    case '6': end(); break;
    case '8': spawn(MetalSpark.get()); break;
    case 'A': spawn(HitSmoke.get()); break;
    case 'C':
    case 'D': spawn(WoodGib.get()); break;
    case '2':
    case '4':
    case '9':
    case 'F': break;
    default:
      if (GameObject* fx = spawn(DefaultHit.get())) {
        fx->transform().setLocalScale(transform().lossyScale());
        auto* ps = fx->getComponent<ParticleSystem>();
        auto* sr = projectile::onHitObject<SpriteRenderer>(other);
        if (ps) {
          // Chips of the object that was hit.
          if (sr && sr->sprite) {
            ps->shape = ParticleShape::Sprite;
            ps->shapeSprite = sr->sprite;
          }
          ps->play();
        }
      }
      break;
  }
  if (exit) angle -= 180;
}

void Bullet::onTriggerEnter(Collider& other) {
  if (gone_ || !other.gameObject().compareTag(tags::Water)) return;
  ++inWater_;
  startRoutine(enterWater());
}

void Bullet::onTriggerExit(Collider& other) {
  if (other.gameObject().compareTag(tags::Water) && inWater_ > 0) --inWater_;
}

Routine Bullet::enterWater() {
  co_await waitSeconds(0.005f);
  if (ParticleSystem* p = particle.get()) p->play();
  else end();
}
