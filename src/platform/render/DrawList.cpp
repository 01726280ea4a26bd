/*
 * Turns what a camera sees of a scene into quads grouped into batches by drawing state. A Builder
 * first collects components into scopes, one for the scene itself and one per sorting group,
 * gathering lights and masks on the way. emitScope then sorts a scope, steps into each group at
 * its place in the order, and writes quads through setState and quad. The view rectangle has to be
 * set before collecting, which culls against it, and collecting has to finish before the first
 * quad is emitted.
 */
#include "platform/render/DrawList.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <unordered_map>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/DrawRegistry.h"
#include "platform/render/Light2D.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/PostEffects.h"
#include "platform/render/SortingGroup.h"
#include "platform/render/SpriteMask.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/time/Time.h"

namespace eng {

// The vectors keep their capacity, so a list reused each frame settles into few allocations. The
// view fields are left alone here because Builder::run assigns them right after this call.
void DrawList::clear() {
  vertices.clear();
  indices.clear();
  batches.clear();
  drawOrder.clear();
  lights.clear();
  uiBatch = npos;
  lit = false;
  ambient = Color::white();
  bloom = vignette = 0;
  forceNew_ = false;
  pendingSet_ = false;
}

// Only records the state; quad compares it with the last batch and decides whether to open a new
// one. A stencil clear stays requested across further calls until a quad uses it.
void DrawList::setState(const DrawState& s, bool clearStencil) {
  pending_ = s;
  pendingSet_ = true;
  pendingClear_ = pendingClear_ || clearStencil;
}

void DrawList::quad(const DrawVertex& a, const DrawVertex& b, const DrawVertex& c, const DrawVertex& d) {
  // a batch is only opened by its first quad, so a state change that draws nothing costs nothing
  if (batches.empty() || forceNew_ || pendingClear_ || !(batches.back().state == pending_)) {
    // The batch starts at the current end of the indices, so batches cover consecutive ranges and
    // only the last one can still grow.
    DrawBatch nb;
    nb.state = pending_;
    nb.clearStencil = pendingClear_;
    nb.firstIndex = uint32_t(indices.size());
    batches.push_back(nb);
    forceNew_ = pendingClear_ = false;
  }
  // Corners must come in order around the quad, as it is split along a-c. With 8 vertices present
  // the indices are 8, 9, 10 and 8, 10, 11.
  uint32_t base = uint32_t(vertices.size());
  vertices.push_back(a);
  vertices.push_back(b);
  vertices.push_back(c);
  vertices.push_back(d);
  for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + i);
  batches.back().indexCount += 6;
}

namespace {

enum class ItemKind : uint8_t { Sprite, Line, Particles, Group };

// One entry of a scope's drawing order. A group has a scope index and no comp; the other kinds
// have a comp and keep scope at -1.
struct Node {
  int layer = 1, order = 0;
  float z = 0;
  uint32_t tree = 0;
  ItemKind kind = ItemKind::Sprite;
  const Component* comp = nullptr;
  int scope = -1;  // for groups
};

// What is sorted together: the scene's top level or the inside of one sorting group. Masks are
// kept apart from the nodes because they are written to the stencil before any node is drawn.
struct Scope {
  std::vector<Node> nodes;
  std::vector<const SpriteMask*> masks;
  bool usesMasks = false;
};

// Edges count as overlap: a box from 0 to 2 meets one that starts at 2.
bool overlaps(const Rect& a, const Rect& b) {
  return a.x <= b.x + b.w && b.x <= a.x + a.w && a.y <= b.y + b.h && b.y <= a.y + a.h;
}

Color32 toBytes(Color c) { return Color32::from(c); }

/// The component as T when it is one, told by the engine's own type info (cheaper than a cast
/// that searches the class hierarchy, for every component of the scene every frame).
template <class T>
const T* as(const Component* c) {
  return c->type().isA(T::staticType()) ? static_cast<const T*>(c) : nullptr;
}

// Stencil reference of the root scope's masks. Groups take 1 to 254, so they never share it, and 0
// means that a scope wrote no masks.
constexpr uint8_t kRootRef = 255;
constexpr int kMaxGroupRef = 254;

// Good for one run only: scopes, tree numbers, stencil references and the global light are not
// reset by run, so each build makes a new Builder.
class Builder {
 public:
  Builder(const Scene& s, const Camera& c, DrawList& o, bool walk = false) : scene_(s), cam_(c), out_(o), walk_(walk) {}

  void run(int w, int h, double* collectMs = nullptr, double* emitMs = nullptr) {
    auto t0 = std::chrono::steady_clock::now();
    out_.clear();
    // A size of at least 1 keeps the aspect ratio from dividing by zero.
    out_.targetWidth = std::max(w, 1);
    out_.targetHeight = std::max(h, 1);
    float aspect = float(out_.targetWidth) / float(out_.targetHeight);
    out_.worldToClip = cam_.worldToClip(aspect);
    out_.worldView = viewBounds(aspect);
    out_.clearMode = cam_.clearMode;
    out_.background = cam_.backgroundColor;
    out_.time = float(Time::time());
    if (PostEffects* pe = PostEffects::of(scene_)) {
      out_.bloom = pe->strength("Bloom");
      out_.vignette = pe->strength("Vignette");
    }
    // Scope 0 is the root and must exist before anything is collected, as both ways of collecting
    // start from index 0.
    scopes_.emplace_back();
    if (walk_) {
      for (auto& r : scene_.roots()) collect(*r, 0);
    } else if (DrawRegistry* reg = DrawRegistry::find(scene_)) {
      collectRegistered(*reg);
    }
    // Settled only now because the global light is found while collecting. A scene lit by point
    // lights alone gets white ambient.
    if (out_.lit) out_.ambient = globalLight_ ? globalColor_ : Color::white();
    auto t1 = std::chrono::steady_clock::now();
    emitScope(0, true);
    // Times are added to the caller's totals, so they can be summed over several builds; both
    // pointers are needed.
    if (collectMs && emitMs) {
      auto t2 = std::chrono::steady_clock::now();
      *collectMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
      *emitMs += std::chrono::duration<double, std::milli>(t2 - t1).count();
    }
  }

 private:
  Rect viewBounds(float aspect) const {
    Rect r = cam_.worldRect(aspect);
    float rot = cam_.transform().rotation();
    if (std::fabs(mathf::deltaAngle(0, rot)) > 0.01f) {  // the box around the turned view
      Vec2 c = r.center(), he{r.w / 2, r.h / 2};
      float cs = std::fabs(std::cos(rot * kDeg2Rad)), sn = std::fabs(std::sin(rot * kDeg2Rad));
      // Half sizes of the upright box that holds the turned one. A half size of 8 x 4.5 turned by
      // 90 degrees becomes 4.5 x 8.
      Vec2 e{he.x * cs + he.y * sn, he.x * sn + he.y * cs};
      r = {c.x - e.x, c.y - e.y, 2 * e.x, 2 * e.y};
    }
    return r;
  }

  /// The sorting group an object opens: its first enabled one.
  static const SortingGroup* groupOf(const GameObject& o) {
    for (auto& cp : o.components())
      if (cp->enabled())
        if (auto g = as<SortingGroup>(cp.get())) return g;
    return nullptr;
  }

  /// A group node in scope and the scope it opens.
  int openGroup(const SortingGroup& g, const GameObject& o, int scope) {
    // The group sits in its parent's scope as a single node, so its contents sort among themselves
    // and never mix with what is outside. Its tree number is taken before theirs.
    Node n;
    n.layer = g.sortingLayerIndex();
    n.order = g.sortingOrder;
    n.z = o.transform().position().z;
    n.tree = tree_++;
    n.kind = ItemKind::Group;
    // The index the new scope will have once it is appended below. Scopes are passed around by
    // index because appending may move them in memory.
    n.scope = int(scopes_.size());
    scopes_[size_t(scope)].nodes.push_back(n);
    scopes_.emplace_back();
    return n.scope;
  }

  /// One enabled component of an active object, in tree order.
  void addComponent(const Component* c, const GameObject& o, int scope) {
    // Lights are handled before the culling mask, so they count whatever layer their object is on.
    if (auto l = as<Light2D>(c)) {
      addLight(*l);
      return;
    }
    // The & 31 keeps the shift within the 32 bits of the mask: layer 5 tests bit 5, and layer 37
    // would test the same one.
    if (!((cam_.cullingMask >> (o.layer() & 31)) & 1u)) return;
    Node n;
    n.z = o.transform().position().z;
    n.comp = c;
    if (auto sr = as<SpriteRenderer>(c)) {
      // Leaving here also skips usesMasks, so a masked sprite out of view does not cause mask
      // writes on its own.
      if (!sr->sprite || !sr->sprite->texture || !overlaps(sr->worldBounds(), out_.worldView)) return;
      n.kind = ItemKind::Sprite;
      n.layer = sr->sortingLayerIndex();
      n.order = sr->sortingOrder;
      if (sr->maskInteraction != MaskInteraction::None) scopes_[size_t(scope)].usesMasks = true;
    } else if (auto lr = as<LineRenderer>(c)) {
      // Lines are not culled here; emitLine does it once it has the world points.
      if (lr->points.size() < 2) return;
      n.kind = ItemKind::Line;
      n.layer = lr->sortingLayerIndex();
      n.order = lr->sortingOrder;
    } else if (auto ps = as<ParticleSystem>(c)) {
      if (ps->particles().empty() || !overlaps(ps->worldBounds(), out_.worldView)) return;
      n.kind = ItemKind::Particles;
      n.layer = ps->sortingLayerIndex();
      n.order = ps->sortingOrder;
    } else if (auto m = as<SpriteMask>(c)) {
      // Masks take no tree number and are not tested against the view. Those without a textured
      // sprite are dropped, which lets writeMasks use the sprite without a check.
      if (m->sprite && m->sprite->texture) scopes_[size_t(scope)].masks.push_back(m);
      return;
    } else {
      return;
    }
    // Numbers follow the order of collecting and settle ties in emitScope, so both ways of
    // collecting must meet components in the same order.
    n.tree = tree_++;
    scopes_[size_t(scope)].nodes.push_back(n);
  }

  /// The whole tree, depth first.
  void collect(const GameObject& o, int scope) {
    // An inactive object cuts off its whole subtree.
    if (!o.activeInHierarchy()) return;
    // From here on scope is the group's own, for this object's components and for all its
    // children.
    if (const SortingGroup* g = groupOf(o)) scope = openGroup(*g, o, scope);
    for (auto& cp : o.components())
      if (cp->enabled()) addComponent(cp.get(), o, scope);
    for (auto& ch : o.children()) collect(*ch, scope);
  }

  /// The registered drawables only, put in the order the depth-first walk meets them: by the
  /// path of child positions from the root, an object's group before its components (in their
  /// order) and those before its children.
  void collectRegistered(DrawRegistry& reg) {
    const auto& roots = scene_.roots();
    std::unordered_map<const GameObject*, uint32_t> rootAt;
    rootAt.reserve(roots.size());
    for (size_t i = 0; i < roots.size(); ++i) rootAt[roots[i].get()] = uint32_t(i);
    // Child steps start at 2^32, above any component slot, so an object's own entries sort before
    // its children. Component 0 of root 0 has the key {2^32, 1}; component 0 of that root's second
    // child has {2^32, 2^32 + 1, 1} and comes later.
    constexpr uint64_t kChild = uint64_t(1) << 32;
    // Paths are kept per object, so siblings and components of one object do not climb the same
    // parents again.
    std::unordered_map<const GameObject*, std::vector<uint64_t>> paths;
    // the path of an object (empty when it hangs from no root of this scene)
    auto pathOf = [&](const GameObject* o, auto& self) -> const std::vector<uint64_t>& {
      auto it = paths.find(o);
      if (it != paths.end()) return it->second;
      std::vector<uint64_t> p;
      if (const GameObject* up = o->parent()) {
        const auto& pp = self(up, self);
        if (!pp.empty()) {
          const auto& sibs = up->children();
          for (size_t i = 0; i < sibs.size(); ++i)
            if (sibs[i].get() == o) {
              p = pp;
              p.push_back(kChild + i);
              break;
            }
        }
      } else if (auto r = rootAt.find(o); r != rootAt.end()) {
        p.push_back(kChild + r->second);
      }
      // References to values in an unordered_map survive later inserts, so the parent's path held
      // by a caller stays valid while more are added.
      return paths.emplace(o, std::move(p)).first->second;
    };
    struct Item {
      std::vector<uint64_t> key;
      const Component* comp;
      bool group;
    };
    std::vector<Item> items;
    items.reserve(reg.size());
    for (const Ref<Component>& r : reg.members()) {
      const Component* c = r.get();
      if (!c || !c->isActiveAndEnabled()) continue;
      const GameObject& o = c->gameObject();
      bool group = as<SortingGroup>(c) != nullptr;
      // Matches the walk, where groupOf opens a single scope per object.
      if (group && groupOf(o) != c) continue;  // only an object's first group counts
      const auto& path = pathOf(&o, pathOf);
      if (path.empty()) continue;
      uint64_t sub = 0;
      if (!group) {
        const auto& comps = o.components();
        size_t k = 0;
        while (k < comps.size() && comps[k].get() != c) ++k;
        // Slot 0 is left for the group, which must be opened before the object's components are
        // placed in it.
        sub = 1 + k;
      }
      Item it{path, c, group};
      it.key.push_back(sub);
      items.push_back(std::move(it));
    }
    // Vectors compare element by element, and the path plus slot differs for each component, so
    // the unstable sort still gives one fixed order.
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.key < b.key; });
    std::unordered_map<const GameObject*, int> opened;
    // The scope of the nearest group at or above the object, or the root scope when there is none.
    // The sort guarantees that groups higher up are already opened.
    auto scopeAt = [&](const GameObject* o) {
      for (; o; o = o->parent())
        if (auto it = opened.find(o); it != opened.end()) return it->second;
      return 0;
    };
    for (const Item& it : items) {
      const GameObject& o = it.comp->gameObject();
      // A group looks for its scope from the parent up, since it belongs to the surrounding scope;
      // components start at the object itself and so fall inside its group.
      if (it.group) opened[&o] = openGroup(*static_cast<const SortingGroup*>(it.comp), o, scopeAt(o.parent()));
      else addComponent(it.comp, o, scopeAt(&o));
    }
  }

  void addLight(const Light2D& l) {
    // Set before any test, so a light out of view or with no radius still makes the scene lit.
    out_.lit = true;
    if (l.lightType == LightType::Global) {
      // The first global light met wins and later ones are ignored. Its colour is scaled by
      // intensity without a limit: 0.8 at intensity 2 gives 1.6.
      if (!globalLight_) {
        globalLight_ = true;
        globalColor_ = {l.color.r * l.intensity, l.color.g * l.intensity, l.color.b * l.intensity, 1};
      }
      return;
    }
    Vec2 p = l.transform().position2();
    float r = std::max(l.radius, 0.f);
    // Culled by the square around the light's circle.
    if (r <= 0 || l.intensity <= 0 || !overlaps({p.x - r, p.y - r, 2 * r, 2 * r}, out_.worldView)) return;
    out_.lights.push_back({p, {l.color.r * l.intensity, l.color.g * l.intensity, l.color.b * l.intensity, 1}, r,
                           std::clamp(l.innerRadius, 0.f, r)});
  }

  void emitScope(int si, bool root) {
    // copied out: emitting never adds scopes, but keep the reference-free style of the walk
    std::vector<Node> nodes = scopes_[size_t(si)].nodes;
    // Layer, then order, then depth, then tree number. Tree numbers are unique, so the result does
    // not depend on how nodes were stored.
    std::stable_sort(nodes.begin(), nodes.end(), [](const Node& a, const Node& b) {
      if (a.layer != b.layer) return a.layer < b.layer;
      if (a.order != b.order) return a.order < b.order;
      if (a.z != b.z) return a.z > b.z;  // farther first
      return a.tree < b.tree;
    });
    uint8_t ref = 0;
    Scope& sc = scopes_[size_t(si)];
    // Stencil work is done only when the scope has both a mask and a visible sprite that reacts to
    // masks; otherwise ref stays 0.
    if (sc.usesMasks && !sc.masks.empty()) {
      if (root) {
        ref = kRootRef;
        // Remembered so that the root masks can be written again whenever the stencil starts over.
        rootMasks_ = si;
        writeMasks(si, ref, false);
      } else {
        // When 1 to 254 are used up, the next masked group clears the stencil and starts again at
        // 1, so old marks cannot pass for its own.
        bool clearFirst = nextRef_ > kMaxGroupRef;
        if (clearFirst) nextRef_ = 1;
        ref = uint8_t(nextRef_++);
        writeMasks(si, ref, clearFirst);
        // The clear wiped the root's marks too, and root sprites may still follow this group.
        if (clearFirst && rootMasks_ >= 0) writeMasks(rootMasks_, kRootRef, false);
      }
    }
    for (const Node& n : nodes) {
      // Nodes are sorted by layer, so the first one at or past the UI layer splits the list. This
      // is decided at the root only: a group goes to one side as a whole.
      if (root && n.layer >= SortingLayers::kUI && out_.uiBatch == DrawList::npos) {
        // Comes before the masks are rewritten, so that their batches already count as UI.
        out_.beginUi();
        // the UI is drawn into another framebuffer: its stencil starts empty
        nextRef_ = 1;
        if (rootMasks_ >= 0) writeMasks(rootMasks_, kRootRef, true);
      }
      switch (n.kind) {
        case ItemKind::Group: emitScope(n.scope, false); break;
        case ItemKind::Sprite: emitSprite(*static_cast<const SpriteRenderer*>(n.comp), ref); break;
        // Lines and particles get no stencil reference: masks do not affect them.
        case ItemKind::Line: emitLine(*static_cast<const LineRenderer*>(n.comp)); break;
        case ItemKind::Particles: emitParticles(*static_cast<const ParticleSystem*>(n.comp)); break;
      }
    }
  }

  // All masks of a scope write the same reference, so together they act as one area. Only the
  // first may carry the clear, or it would erase the ones before it.
  void writeMasks(int si, uint8_t ref, bool clearFirst) {
    bool first = true;
    for (const SpriteMask* m : scopes_[size_t(si)].masks) {
      const Sprite& s = *m->sprite;
      DrawState st;
      st.texture = s.texture.get();
      st.stencil = StencilOp::Write;
      st.stencilRef = ref;
      st.alphaCutoff = m->alphaCutoff;
      out_.setState(st, clearFirst && first);
      first = false;
      spriteQuad(s, s.localBounds(), m->transform().world(), m->flipX, m->flipY, DrawVertex{}, false);
    }
  }

  /// One quad of a sprite over a local rectangle; with wrap, uv are sprite coordinates.
  void spriteQuad(const Sprite& s, Rect L, const Affine2& M, bool fx, bool fy, const DrawVertex& proto, bool wrap,
                  Vec2 tiles = {1, 1}, Vec2 scroll = {0, 0}) {
    float u0, v0, u1, v1;
    s.uv(u0, v0, u1, v1);
    Vec2 loc[4] = {{L.x, L.y}, {L.x + L.w, L.y}, {L.x + L.w, L.y + L.h}, {L.x, L.y + L.h}};
    Vec2 uvs[4];
    // Wrapped coordinates count sprites instead of texture space: 3 tiles with a scroll of 0.5 run
    // from 0.5 to 3.5, and the rect stored below tells where the sprite lies in its texture.
    if (wrap) {
      uvs[0] = {scroll.x, scroll.y};
      uvs[1] = {scroll.x + tiles.x, scroll.y};
      uvs[2] = {scroll.x + tiles.x, scroll.y + tiles.y};
      uvs[3] = {scroll.x, scroll.y + tiles.y};
    } else {
      uvs[0] = {u0, v0};
      uvs[1] = {u1, v0};
      uvs[2] = {u1, v1};
      uvs[3] = {u0, v1};
    }
    DrawVertex v[4];
    for (int i = 0; i < 4; ++i) {
      v[i] = proto;
      // Flipping mirrors the corner around the local origin while its uv stays, which mirrors the
      // picture as well.
      Vec2 p{fx ? -loc[i].x : loc[i].x, fy ? -loc[i].y : loc[i].y};
      Vec2 w = M.point(p);
      v[i].x = w.x;
      v[i].y = w.y;
      v[i].u = uvs[i].x;
      v[i].v = uvs[i].y;
      v[i].rect[0] = u0;
      v[i].rect[1] = v0;
      v[i].rect[2] = u1 - u0;
      v[i].rect[3] = v1 - v0;
      v[i].ex[3] = wrap ? 1.f : 0.f;
    }
    out_.quad(v[0], v[1], v[2], v[3]);
  }

  // Fills in the parts of state and vertex that depend on the material. The caller has already set
  // the texture; scroll changes only for World materials.
  void materialValues(const Material& m, DrawState& st, DrawVertex& proto, Vec2& scroll) {
    st.shader = m.kind();
    switch (m.kind()) {
      case ShaderKind::World: {
        st.aux = m.getTexture("_MeltMap").get();
        proto.fx[0] = m.getFloat("_Intensivity");
        proto.fx[1] = m.getFloat("_FreezeScale");
        proto.fx[2] = m.getFloat("_BurnScale");
        proto.fx[3] = m.getFloat("_RandomSeed");
        Color off = m.getVector("_Offset");
        scroll = {off.r, off.g};
        break;
      }
      case ShaderKind::Additive:
        st.blend = BlendMode::Additive;
        proto.fx[0] = m.getFloat("_Speed");
        proto.fx[1] = m.getFloat("_Intensivity", 1);
        break;
      case ShaderKind::Decal:
      case ShaderKind::Sprite: break;
    }
    // Outside the switch because every shader kind takes it; 1 is the fallback value.
    proto.ex[2] = m.getFloat("_AppearScale", 1);
  }

  void emitSprite(const SpriteRenderer& r, uint8_t ref) {
    const Sprite& s = *r.sprite;
    const Material& m = r.drawMaterial();
    DrawState st;
    st.texture = s.texture.get();
    DrawVertex proto;
    Vec2 scroll;
    materialValues(m, st, proto, scroll);
    // A ref of 0 means no masks were written for this scope. A sprite visible outside masks is
    // then drawn as a plain one.
    if (ref && r.maskInteraction != MaskInteraction::None) {
      st.stencil = r.maskInteraction == MaskInteraction::VisibleInsideMask ? StencilOp::Inside : StencilOp::Outside;
      st.stencilRef = ref;
    } else if (r.maskInteraction == MaskInteraction::VisibleInsideMask) {
      // Leaves before setState and drawOrder, so the sprite is not listed as drawn.
      return;  // no mask in its group: nothing is inside
    }
    Color c = r.color;
    if (m.hasColor("_Color")) c = c * m.getColor("_Color");
    proto.color = toBytes(c);
    out_.setState(st);
    const Affine2& M = r.transform().world();
    out_.drawOrder.push_back(&r);
    if (r.drawMode == SpriteDrawMode::Tiled) {
      Rect L = r.localBounds();
      // Bounds from 1 to 3 become -3 to -1 here, and the flip in spriteQuad brings them back to 3
      // and 1: same place, mirrored picture.
      if (r.flipX) L.x = -(L.x + L.w);  // localBounds already mirrored it; spriteQuad mirrors again
      if (r.flipY) L.y = -(L.y + L.h);
      Vec2 ss = s.size();
      // An area 6 wide with a sprite 2 wide gives 3 tiles. A sprite side of zero counts as one
      // tile instead of dividing by zero.
      Vec2 tiles{ss.x > 0 ? L.w / ss.x : 1.f, ss.y > 0 ? L.h / ss.y : 1.f};
      spriteQuad(s, L, M, r.flipX, r.flipY, proto, true, tiles, scroll);
    } else {
      // Any scroll moves the uv past the sprite's edge, so it has to repeat within its rectangle.
      bool wrap = !(scroll == Vec2{0, 0});
      spriteQuad(s, s.localBounds(), M, r.flipX, r.flipY, proto, wrap, {1, 1}, scroll);
    }
  }

  void emitLine(const LineRenderer& lr) {
    std::vector<Vec2> pts;
    pts.reserve(lr.points.size() + 1);
    for (int i = 0; i < lr.positionCount(); ++i) {
      Vec2 p = lr.worldPoint(i);
      // Points closer than about a millionth of a unit are merged, as a segment without length has
      // no direction.
      if (pts.empty() || (p - pts.back()).sqrLength() > 1e-12f) pts.push_back(p);
    }
    if (lr.loop && pts.size() > 2) pts.push_back(pts.front());
    if (pts.size() < 2) return;
    std::vector<float> dist(pts.size(), 0.f);
    // Length along the line up to each point: (0,0), (3,0), (3,4) give 0, 3, 7. Width, colour and
    // texture follow this length, not the point number.
    for (size_t i = 1; i < pts.size(); ++i) dist[i] = dist[i - 1] + Vec2::distance(pts[i - 1], pts[i]);
    float total = dist.back();
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    // Absolute values, so that a negative width cannot shrink the box tested against the view.
    float wmax = std::max(std::fabs(lr.startWidth), std::fabs(lr.endWidth));
    for (auto& p : pts) {
      x0 = std::min(x0, p.x);
      y0 = std::min(y0, p.y);
      x1 = std::max(x1, p.x);
      y1 = std::max(y1, p.y);
    }
    if (!overlaps({x0 - wmax, y0 - wmax, x1 - x0 + 2 * wmax, y1 - y0 + 2 * wmax}, out_.worldView)) return;

    const Material& m = lr.drawMaterial();
    DrawState st;
    const Sprite* s = lr.sprite.get();
    st.texture = s && s->texture ? s->texture.get() : nullptr;
    DrawVertex proto;
    Vec2 scroll;
    materialValues(m, st, proto, scroll);
    Color mc = m.hasColor("_Color") ? m.getColor("_Color") : Color::white();
    float su0 = 0, sv0 = 0, su1 = 1, sv1 = 1;
    if (s && s->texture) s->uv(su0, sv0, su1, sv1);
    out_.setState(st);
    out_.drawOrder.push_back(&lr);

    size_t n = pts.size();
    // The first point was repeated at the end, so the smallest loop, a triangle, has 4 points
    // here.
    bool closed = lr.loop && n > 3;
    std::vector<Vec2> off(n);
    for (size_t i = 0; i < n; ++i) {
      Vec2 dPrev, dNext;
      bool hasPrev = i > 0 || closed, hasNext = i + 1 < n || closed;
      // In a loop the last point equals the first, so the neighbours across the seam are n - 2 and
      // 1, not the copy itself.
      if (hasPrev) dPrev = (pts[i] - pts[i > 0 ? i - 1 : n - 2]).normalized();
      if (hasNext) dNext = (pts[i + 1 < n ? i + 1 : 1] - pts[i]).normalized();
      Vec2 d = hasPrev && hasNext ? (dPrev + dNext) : (hasPrev ? dPrev : dNext);
      // When the line turns straight back the two directions cancel out, so one of them is used
      // alone.
      if (d.sqrLength() < 1e-10f) d = hasNext ? dNext : dPrev;
      d = d.normalized();
      Vec2 nrm{-d.y, d.x};
      Vec2 ref = hasNext ? dNext : dPrev;
      float cosHalf = Vec2::dot(nrm, Vec2{-ref.y, ref.x});
      // Lengthens the offset at a bend so the stroke keeps its width: a right-angle turn has a
      // cosHalf of about 0.707 and a factor of about 1.41. Sharp bends stop at 3, and the floor of
      // 0.2 avoids dividing by zero.
      float miter = std::min(1.f / std::max(std::fabs(cosHalf), 0.2f), 3.f);
      float t = total > 0 ? dist[i] / total : 0.f;
      float w = mathf::lerpUnclamped(lr.startWidth, lr.endWidth, t);
      off[i] = nrm * (w * 0.5f * miter);
    }
    // One quad per segment. Neighbours use the same offset at their shared point, so their edges
    // meet without a gap.
    for (size_t i = 0; i + 1 < n; ++i) {
      DrawVertex v[4];
      size_t idx[4] = {i, i + 1, i + 1, i};
      float side[4] = {-1, -1, 1, 1};
      for (int k = 0; k < 4; ++k) {
        size_t j = idx[k];
        float t = total > 0 ? dist[j] / total : 0.f;
        v[k] = proto;
        Vec2 p = pts[j] + off[j] * side[k];
        v[k].x = p.x;
        v[k].y = p.y;
        // Tile repeats the texture by world length, so longer lines show more copies; the other
        // modes spread it from 0 to 1 over the whole line.
        float along = lr.textureMode == LineTextureMode::Tile ? dist[j] : t;
        v[k].u = scroll.x + along * m.textureScale.x;
        v[k].v = scroll.y + (side[k] < 0 ? 0.f : 1.f) * m.textureScale.y;
        v[k].color = toBytes(Color::lerp(lr.startColor, lr.endColor, t) * mc);
        v[k].rect[0] = su0;
        v[k].rect[1] = sv0;
        v[k].rect[2] = su1 - su0;
        v[k].rect[3] = sv1 - sv0;
        v[k].ex[3] = 1;
      }
      out_.quad(v[0], v[1], v[2], v[3]);
    }
  }

  // One state serves the whole system, so its particles share a batch. Without a textured sprite
  // of its own it uses the default one.
  void emitParticles(const ParticleSystem& ps) {
    std::shared_ptr<Sprite> spr = ps.sprite && ps.sprite->texture ? ps.sprite : ParticleSystem::defaultSprite();
    DrawState st;
    st.texture = spr->texture.get();
    st.blend = ps.additive ? BlendMode::Additive : BlendMode::Alpha;
    out_.setState(st);
    out_.drawOrder.push_back(&ps);
    float u0, v0, u1, v1;
    spr->uv(u0, v0, u1, v1);
    Vec2 sc = ps.transform().lossyScale().xy();
    // Scale counts by size only; a mirrored parent does not turn the particles' corners around.
    sc = {std::fabs(sc.x), std::fabs(sc.y)};
    bool local = ps.simulationSpace == SimulationSpace::Local;
    // Only particles simulated in local space turn along with the emitter.
    float baseRot = local ? ps.transform().rotation() : 0.f;
    for (const Particle& p : ps.particles()) {
      Vec2 c = ps.worldPosition(p);
      Vec2 sz = ps.currentSize(p);
      // Half-axes of the quad. A particle of size 2 x 1, unscaled and not rotated, gets (1, 0) and
      // (0, 0.5), and the corners are the centre plus or minus both.
      Vec2 hx = Vec2{sz.x * sc.x * 0.5f, 0}.rotated(baseRot + p.rotation);
      Vec2 hy = Vec2{0, sz.y * sc.y * 0.5f}.rotated(baseRot + p.rotation);
      DrawVertex v[4];
      Vec2 corner[4] = {c - hx - hy, c + hx - hy, c + hx + hy, c - hx + hy};
      Vec2 uvs[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
      Color32 col = toBytes(ps.currentColor(p));
      for (int k = 0; k < 4; ++k) {
        v[k].x = corner[k].x;
        v[k].y = corner[k].y;
        v[k].u = uvs[k].x;
        v[k].v = uvs[k].y;
        v[k].color = col;
      }
      out_.quad(v[0], v[1], v[2], v[3]);
    }
  }

  const Scene& scene_;
  const Camera& cam_;
  DrawList& out_;
  bool walk_ = false;
  std::vector<Scope> scopes_;
  uint32_t tree_ = 0;
  // Next stencil reference for a masked group; starts over at 1 after a clear and where the UI
  // begins.
  int nextRef_ = 1;
  // Scope whose masks carry kRootRef, or -1 while the root has written none.
  int rootMasks_ = -1;
  bool globalLight_ = false;
  Color globalColor_ = Color::white();
};

}  // namespace

void RenderModel::build(const Scene& scene, const Camera& cam, int w, int h, DrawList& out) {
  Builder(scene, cam, out).run(w, h);
}

void RenderModel::build(const Scene& scene, const Camera& cam, int w, int h, DrawList& out, double& collectMs,
                        double& emitMs) {
  Builder(scene, cam, out).run(w, h, &collectMs, &emitMs);
}

// Differs from build only in how components are found; sorting and emitting are the same code.
void RenderModel::buildByWalk(const Scene& scene, const Camera& cam, int w, int h, DrawList& out) {
  Builder(scene, cam, out, true).run(w, h);
}

}  // namespace eng
