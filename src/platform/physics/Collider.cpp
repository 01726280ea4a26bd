#include "platform/physics/Collider.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsLimits.h"
#include "platform/physics/PolygonTools.h"

namespace eng {

REGISTER_COMPONENT(Collider)
REGISTER_COMPONENT(BoxCollider2D)
REGISTER_COMPONENT(CircleCollider2D)
REGISTER_COMPONENT(CapsuleCollider2D)
REGISTER_COMPONENT(PolygonCollider2D)

using namespace phys;

namespace {
uint32_t g_serial = 0;

bool near(const Affine2& a, const Affine2& b) {
  auto eq = [](float x, float y, float eps) { return std::fabs(x - y) <= eps * std::max(1.f, std::fabs(x)); };
  return eq(a.a, b.a, 1e-6f) && eq(a.b, b.b, 1e-6f) && eq(a.c, b.c, 1e-6f) && eq(a.d, b.d, 1e-6f) &&
         eq(a.tx, b.tx, 1e-6f) && eq(a.ty, b.ty, 1e-6f);
}
}  // namespace

Collider::Collider() : serial_(++g_serial) {}

Collider::Collider(const Collider& o)
    : Component(o), offset_(o.offset_), isTrigger_(o.isTrigger_), material_(o.material_), serial_(++g_serial) {}

Collider::~Collider() {
  if (body_) detach();  // the world clears body_ if it goes first
}

void Collider::visit(FieldVisitor& v) {
  Super::visit(v);
  v("offset", offset_);
  v("isTrigger", isTrigger_);
  v("material", material_);
}

void Collider::onEnable() {
  world_ = &scene().service<PhysicsWorld>();
  if (!watching_) {
    ++gameObject().physicsWatch;
    watching_ = true;
  }
  attach();
}

void Collider::onDisable() {
  detach();
  if (watching_) {
    --gameObject().physicsWatch;
    watching_ = false;
  }
}

void Collider::onDestroy() {
  // Forget this collider's ignored pairs (the scene, and so the world, is still there).
  if (!world_ || ignoreCount_ == 0) return;
  auto& set = world_->impl().ignored;
  for (auto it = set.begin(); it != set.end();)
    if (uint32_t(*it >> 32) == serial_ || uint32_t(*it) == serial_) it = set.erase(it);
    else ++it;
  ignoreCount_ = 0;
}

Rigidbody2D* Collider::findBody() const {
  for (GameObject* o = owner_; o; o = o->parent())
    if (auto* rb = o->getComponent<Rigidbody2D>(); rb && !rb->dying_) return rb;
  return nullptr;
}

Affine2 Collider::toBodySpace() const {
  const Transform& frame = rb_ ? rb_->transform() : transform();
  return frameOf(frame.position2(), frame.rotation()).inverse() * transform().world();
}

void Collider::attach() {
  if (body_ || !world_) return;
  auto& I = world_->impl();
  if (!I.canChange("adding a collider")) return;
  if (Rigidbody2D* rb = findBody()) {
    rb->ensureBody();
    if (!rb->body_) return;
    rb_ = rb;
    body_ = rb->body_;
    rb->colliders_.push_back(this);
  } else {
    body_ = I.acquireStatic(gameObject());
  }
  cachedLayer_ = gameObject().layer();
  I.addCollider(*this);
  registered_ = true;
  createFixtures();
  if (rb_) rb_->applyMass();
}

void Collider::detach() {
  if (!body_) return;
  auto& I = world_->impl();
  if (!I.canChange("removing a collider")) return;
  destroyFixtures();
  body_ = nullptr;
  if (rb_) {
    Rigidbody2D* rb = rb_;
    rb_ = nullptr;
    std::erase(rb->colliders_, this);
    rb->applyMass();
  } else {
    I.releaseStatic(gameObject());
  }
  if (registered_) {
    I.removeCollider(*this);
    registered_ = false;
  }
}

void Collider::refuse(const std::string& why) {
  std::string msg = "Collider " + type().name + " on " + gameObject().name + ": " + why + "; shape refused";
  if (msg == lastRefusal_) return;  // a shape animated through a bad size says so once
  lastRefusal_ = msg;
  Log::warn(msg);
}

bool Collider::buildPieces(const Affine2&, std::vector<Piece>&, std::string& why) const {
  why = "a plain Collider has no shape";
  return false;
}

bool Collider::makePieces(const Affine2& R, std::vector<Piece>& pieces) {
  pieces.clear();
  std::vector<Piece> raw;
  std::string why;
  if (!buildPieces(R, raw, why)) {
    refuse(why);
    return false;
  }
  std::string dropped;
  for (auto& p : raw) {
    if (p.circle) {
      if (!physics_limits::within(p.center, physics_limits::kMaxExtent) || !physics_limits::within(p.radius, physics_limits::kMaxExtent))
        dropped = "circle too large or not finite";
      else if (p.radius > 0) pieces.push_back(p);
      else dropped = "circle radius must be above zero";
      continue;
    }
    Piece q;
    std::string w;
    bool inBounds = true;
    for (const Vec2& v : p.points) inBounds = inBounds && physics_limits::within(v, physics_limits::kMaxExtent);
    if (!inBounds) {
      dropped = "points too far out or not finite";
      continue;
    }
    if (polygon::convexHull(p.points.data(), int(p.points.size()), q.points, &w)) pieces.push_back(std::move(q));
    else dropped = w;
  }
  if (pieces.empty()) {
    refuse(dropped.empty() ? "no shape" : dropped);
    return false;
  }
  if (!dropped.empty()) refuse("a piece was dropped: " + dropped);
  else lastRefusal_.clear();
  return true;
}

void Collider::createFixtures() {
  builtR_ = toBodySpace();
  builtOffset_ = offset_;
  builtTrigger_ = isTrigger_;
  builtMaterial_ = material_;
  shapeBuilt();
  std::vector<Piece> pieces;
  if (!makePieces(builtR_, pieces)) return;
  const PhysicsMaterial* mat = sharedMaterial();
  if (!mat && !material_.empty())
    Log::warn("Collider on " + gameObject().name + ": no physics material named " + material_);
  const PhysicsMaterial& m = mat ? *mat : PhysicsMaterials::fallback();
  for (auto& p : pieces) {
    b2CircleShape cs;
    b2PolygonShape ps;
    b2FixtureDef fd;
    if (p.circle) {
      cs.m_p = b2(p.center);
      cs.m_radius = p.radius;
      fd.shape = &cs;
    } else {
      std::vector<b2Vec2> pts;
      for (auto& v : p.points) pts.push_back(b2(v));
      ps.Set(pts.data(), int32(pts.size()));
      fd.shape = &ps;
    }
    fd.density = 0;  // the body's mass is ours (applyMass), not Box2D's
    fd.friction = m.friction;
    fd.restitution = m.bounciness;
    fd.isSensor = isTrigger_;
    fd.userData.pointer = reinterpret_cast<uintptr_t>(this);
    fixtures_.push_back(body_->CreateFixture(&fd));
  }
}

void Collider::destroyFixtures() {
  for (b2Fixture* f : fixtures_) body_->DestroyFixture(f);  // touching pairs end (queued)
  fixtures_.clear();
}

void Collider::rebake(bool force) {
  if (!body_ || !world_->impl().canChange("changing a collider")) return;
  if (isTrigger_ != builtTrigger_) force = true;  // a solid pair must end and begin again as a trigger
  Affine2 R = toBodySpace();
  if (!force && !shapeChanged() && offset_ == builtOffset_ && near(R, builtR_)) return;
  std::vector<Piece> pieces;
  bool ok = makePieces(R, pieces);
  // In place only keeps touching pairs alive; with none, remaking the fixtures is free of events
  // and gives Box2D fresh broad-phase boxes (it keeps an in-place shape's old, larger one).
  bool touching = false;
  for (b2ContactEdge* ce = body_->GetContactList(); ce && !touching; ce = ce->next)
    touching = ce->contact->IsTouching() &&
               (colliderOf(ce->contact->GetFixtureA()) == this || colliderOf(ce->contact->GetFixtureB()) == this);
  bool samePieces = !force && ok && pieces.size() == fixtures_.size();
  for (size_t i = 0; samePieces && i < pieces.size(); ++i)
    samePieces = (fixtures_[i]->GetType() == b2Shape::e_circle) == pieces[i].circle;
  // Remaking fixtures costs Box2D a scan of its move buffer for each one destroyed, and that
  // buffer grows with every fixture made in the same frame (a thousand props shrinking their
  // colliders in their first frame). When the collider owns every fixture of its body and
  // touches nothing, the shapes change in place and get fresh boxes, as remade fixtures would.
  bool ownsBody = samePieces && !touching;
  if (ownsBody) {
    size_t n = 0;
    for (b2Fixture* f = body_->GetFixtureList(); f && ownsBody; f = f->GetNext(), ++n)
      ownsBody = colliderOf(f) == this;
    ownsBody = ownsBody && n == fixtures_.size();
  }
  if (samePieces && (touching || ownsBody)) {
    // Same pieces, new size: change the shapes where they are so touching pairs carry on.
    if (touching) world_->impl().settleContacts();  // reports being heard keep the points of the old size
    for (size_t i = 0; i < pieces.size(); ++i) {
      b2Shape* s = fixtures_[i]->GetShape();
      if (pieces[i].circle) {
        auto* cs = static_cast<b2CircleShape*>(s);
        cs->m_p = b2(pieces[i].center);
        cs->m_radius = pieces[i].radius;
      } else {
        std::vector<b2Vec2> pts;
        for (auto& v : pieces[i].points) pts.push_back(b2(v));
        static_cast<b2PolygonShape*>(s)->Set(pts.data(), int32(pts.size()));
      }
    }
    builtR_ = R;
    builtOffset_ = offset_;
    shapeBuilt();
    if (touching) {
      body_->SetTransform(body_->GetPosition(), body_->GetAngle());  // refreshes the broad-phase boxes
      if (body_->GetType() == b2_dynamicBody) body_->SetAwake(true);
    } else {
      refitBoxes();
    }
  } else {
    destroyFixtures();
    createFixtures();
  }
  if (rb_) rb_->applyMass();
}

void Collider::refitBoxes() {
  // Box2D keeps a broad-phase box that still holds the shape (a shrunken one keeps its old,
  // larger box), so the body is put once where no box of it could hold the shape, then back:
  // each fixture ends with the box a newly made one gets. Contacts are found at the next step,
  // from where the body is then.
  const b2Vec2 at = body_->GetPosition();
  const float angle = body_->GetAngle();
  float reach = 0;
  auto holdReach = [&](const b2AABB& box) {
    reach = std::max({reach, std::fabs(box.lowerBound.x - at.x), std::fabs(box.upperBound.x - at.x),
                      std::fabs(box.lowerBound.y - at.y), std::fabs(box.upperBound.y - at.y)});
  };
  for (b2Fixture* f : fixtures_) {
    holdReach(f->GetAABB(0));  // the old shape's box
    b2AABB now;
    f->GetShape()->ComputeAABB(&now, body_->GetTransform(), 0);
    holdReach(now);
  }
  const float away = 4 * reach + 1000;  // well past any old box, its margins included
  body_->SetTransform(b2Vec2(at.x + away, at.y), angle);
  body_->SetTransform(at, angle);
}

void Collider::transformChanged() {
  if (!body_) return;
  if (findBody() != rb_) {
    reattach();  // moved under another body
    return;
  }
  rebake(false);
}

void Collider::refresh() {
  if (!body_) return;
  if (material_ != builtMaterial_) setSharedMaterial(material_);
  if (isTrigger_ != builtTrigger_ || shapeChanged() || offset_ != builtOffset_) rebake(false);
}

void Collider::setTrigger(bool on) {
  isTrigger_ = on;
  if (body_) rebake(true);
}

void Collider::setOffset(Vec2 o) {
  if (!finite(o)) return;
  offset_ = o;
  refreshShape();
}

void Collider::refreshShape() {
  if (body_) rebake(false);
}

const PhysicsMaterial* Collider::sharedMaterial() const { return PhysicsMaterials::find(material_); }

void Collider::setSharedMaterial(const std::string& name) {
  material_ = name;
  builtMaterial_ = name;
  if (fixtures_.empty() || !world_->impl().canChange("changing a material")) return;
  const PhysicsMaterial* mat = sharedMaterial();
  if (!mat && !name.empty()) Log::warn("Collider on " + gameObject().name + ": no physics material named " + name);
  const PhysicsMaterial& m = mat ? *mat : PhysicsMaterials::fallback();
  for (b2Fixture* f : fixtures_) {
    f->SetFriction(m.friction);
    f->SetRestitution(m.bounciness);
  }
  // contacts mix friction when they are made: tell the existing ones
  for (b2ContactEdge* ce = body_->GetContactList(); ce; ce = ce->next) {
    Collider* a = colliderOf(ce->contact->GetFixtureA());
    Collider* b = colliderOf(ce->contact->GetFixtureB());
    if (a == this || b == this) {
      ce->contact->ResetFriction();
      ce->contact->ResetRestitution();
    }
  }
}

// ---- queries on one collider ----

Vec2 Collider::closestPoint(Vec2 p) const {
  if (world_) world_->syncTransforms();
  if (fixtures_.empty() || !finite(p)) return p;
  float best = std::numeric_limits<float>::infinity();
  Vec2 out = p;
  b2Vec2 bp = b2(p);
  for (b2Fixture* f : fixtures_) {
    const b2Transform& xf = f->GetBody()->GetTransform();
    if (f->GetType() == b2Shape::e_circle) {
      auto* cs = static_cast<b2CircleShape*>(f->GetShape());
      b2Vec2 c = b2Mul(xf, cs->m_p);
      b2Vec2 d = bp - c;
      float len = d.Length();
      if (len <= cs->m_radius) return p;
      float dist = len - cs->m_radius;
      if (dist < best) {
        best = dist;
        out = vec(c + (cs->m_radius / len) * d);
      }
      continue;
    }
    // Polygons are measured on their outline, not on Box2D's skin around it.
    b2DistanceInput in;
    in.proxyA.Set(f->GetShape(), 0);
    in.proxyB.Set(&bp, 1, 0.f);
    in.transformA = xf;
    in.transformB.SetIdentity();
    in.useRadii = false;
    b2SimplexCache cache;
    cache.count = 0;
    b2DistanceOutput o;
    b2Distance(&o, &cache, &in);
    if (o.distance < 1e-6f) return p;
    if (o.distance < best) {
      best = o.distance;
      out = vec(o.pointA);
    }
  }
  return out;
}

Rect Collider::bounds() const {
  if (world_) world_->syncTransforms();
  if (fixtures_.empty()) {
    Vec2 p = transform().position2();
    return {p.x, p.y, 0, 0};
  }
  b2AABB box;
  bool first = true;
  for (b2Fixture* f : fixtures_) {
    b2AABB a;
    f->GetShape()->ComputeAABB(&a, f->GetBody()->GetTransform(), 0);
    if (first) box = a;
    else box.Combine(a);
    first = false;
  }
  return {box.lowerBound.x, box.lowerBound.y, box.upperBound.x - box.lowerBound.x, box.upperBound.y - box.lowerBound.y};
}

bool Collider::overlapPoint(Vec2 p) const {
  if (world_) world_->syncTransforms();
  if (!finite(p)) return false;
  for (b2Fixture* f : fixtures_)
    if (f->TestPoint(b2(p))) return true;
  return false;
}

bool Collider::isTouching(const Collider& other) const {
  if (!world_) return false;
  return world_->impl().pairs.count(pairKey(serial_, other.serial_)) > 0;
}

// ---- shapes ----

namespace {
// Length of the local x and y axes once mapped into body space (the world scale of the object).
void axes(const Affine2& R, Vec2& ux, Vec2& uy, float& lx, float& ly) {
  Vec2 ex = R.vector({1, 0}), ey = R.vector({0, 1});
  lx = ex.length();
  ly = ey.length();
  ux = lx > 0 ? ex / lx : Vec2{1, 0};
  uy = ly > 0 ? ey / ly : Vec2{0, 1};
}
}  // namespace

void BoxCollider2D::visit(FieldVisitor& v) {
  Super::visit(v);
  v("size", size_);
}

void BoxCollider2D::setSize(Vec2 s) {
  if (!std::isfinite(s.x) || !std::isfinite(s.y)) return;
  size_ = s;
  refreshShape();
}

bool BoxCollider2D::buildPieces(const Affine2& R, std::vector<Piece>& out, std::string& why) const {
  float hx = std::fabs(size_.x) * 0.5f, hy = std::fabs(size_.y) * 0.5f;
  if (!(hx > 0) || !(hy > 0) || !std::isfinite(hx) || !std::isfinite(hy)) {
    why = "box size must be above zero";
    return false;
  }
  Vec2 o = offset();
  Piece p;
  p.points = {R.point(o + Vec2{-hx, -hy}), R.point(o + Vec2{hx, -hy}), R.point(o + Vec2{hx, hy}),
              R.point(o + Vec2{-hx, hy})};
  out.push_back(std::move(p));
  return true;
}

void CircleCollider2D::visit(FieldVisitor& v) {
  Super::visit(v);
  v("radius", radius_);
}

void CircleCollider2D::setRadius(float r) {
  if (!std::isfinite(r)) return;
  radius_ = r;
  refreshShape();
}

bool CircleCollider2D::buildPieces(const Affine2& R, std::vector<Piece>& out, std::string& why) const {
  if (!(radius_ > 0) || !std::isfinite(radius_)) {
    why = "circle radius must be above zero";
    return false;
  }
  Vec2 ux, uy;
  float lx, ly;
  axes(R, ux, uy, lx, ly);
  Piece p;
  p.circle = true;
  p.center = R.point(offset());
  p.radius = radius_ * std::max(lx, ly);
  out.push_back(p);
  return true;
}

void CapsuleCollider2D::visit(FieldVisitor& v) {
  Super::visit(v);
  v("size", size_);
}

void CapsuleCollider2D::setSize(Vec2 s) {
  if (!std::isfinite(s.x) || !std::isfinite(s.y)) return;
  size_ = s;
  refreshShape();
}

bool CapsuleCollider2D::buildPieces(const Affine2& R, std::vector<Piece>& out, std::string& why) const {
  Vec2 ux, uy;
  float lx, ly;
  axes(R, ux, uy, lx, ly);
  float w = std::fabs(size_.x) * lx, h = std::fabs(size_.y) * ly;
  if (!(w > 0) || !(h > 0) || !std::isfinite(w) || !std::isfinite(h)) {
    why = "capsule size must be above zero";
    return false;
  }
  // The rounded ends sit on the long axis (decided on the scaled size).
  bool vertical = w < h;
  float r = (vertical ? w : h) * 0.5f;
  float half = (vertical ? h : w) * 0.5f - r;
  Vec2 axis = vertical ? uy : ux, side = vertical ? ux : uy;
  Vec2 c = R.point(offset());
  if (half < polygon::kWeldDistance) {  // as wide as it is long: a circle
    Piece p;
    p.circle = true;
    p.center = c;
    p.radius = r;
    out.push_back(p);
    return true;
  }
  Piece box;
  box.points = {c - axis * half - side * r, c + axis * half - side * r, c + axis * half + side * r,
                c - axis * half + side * r};
  out.push_back(std::move(box));
  for (float s : {-1.f, 1.f}) {
    Piece end;
    end.circle = true;
    end.center = c + axis * (half * s);
    end.radius = r;
    out.push_back(end);
  }
  return true;
}

void PolygonCollider2D::visit(FieldVisitor& v) {
  Super::visit(v);
  v("points", points_);
}

void PolygonCollider2D::setPoints(std::vector<Vec2> pts) {
  points_ = std::move(pts);
  refreshShape();
}

const std::vector<std::vector<Vec2>>& PolygonCollider2D::localPieces() const {
  if (!split_ || splitFrom_ != points_) {
    splitWhy_.clear();
    polygon::decompose(points_, pieces_, &splitWhy_);
    splitFrom_ = points_;
    split_ = true;
  }
  return pieces_;
}

bool PolygonCollider2D::buildPieces(const Affine2& R, std::vector<Piece>& out, std::string& why) const {
  const auto& local = localPieces();
  if (local.empty()) {
    why = "polygon outline unusable (" + splitWhy_ + ")";
    return false;
  }
  Vec2 o = offset();
  for (auto& piece : local) {
    Piece p;
    for (auto& v : piece) p.points.push_back(R.point(v + o));
    out.push_back(std::move(p));
  }
  return true;
}

}  // namespace eng
