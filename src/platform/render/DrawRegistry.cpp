/*
 * Keeps, for each scene, a dense array of its drawable components and a map from handle key to
 * array position. Components enter through join and go through leave, and each appears once. Both
 * structures must change together, which is why removals go through removeAt.
 */
#include "platform/render/DrawRegistry.h"

#include <memory>

namespace eng {

void DrawRegistry::add(Component& c) {
  Ref<Component> r(&c);
  if (at_.count(r.key())) return;
  at_[r.key()] = members_.size();
  members_.push_back(r);
}

void DrawRegistry::remove(Component& c) {
  auto it = at_.find(Ref<Component>(&c).key());
  if (it != at_.end()) removeAt(it->second);
}

// Fills the hole with the last member, so removal is quick but order is lost.
void DrawRegistry::removeAt(size_t i) {
  at_.erase(members_[i].key());
  if (i + 1 != members_.size()) {
    members_[i] = members_.back();
    at_[members_[i].key()] = i;
  }
  members_.pop_back();
}

const std::vector<Ref<Component>>& DrawRegistry::members() {
  // Runs backwards because removeAt moves the last member, already checked, into the gap.
  for (size_t i = members_.size(); i-- > 0;)
    if (!members_[i].get()) removeAt(i);
  return members_;
}

namespace {
std::unordered_map<const Scene*, std::unique_ptr<DrawRegistry>>& drawRegistries() {
  static std::unordered_map<const Scene*, std::unique_ptr<DrawRegistry>> m;
  return m;
}
}  // namespace

DrawRegistry& DrawRegistry::of(const Scene& s) {
  auto& r = drawRegistries()[&s];
  if (!r) r = std::make_unique<DrawRegistry>();
  return *r;
}

// Never creates a registry, so leaving or drawing adds no entry.
DrawRegistry* DrawRegistry::find(const Scene& s) {
  auto it = drawRegistries().find(&s);
  return it == drawRegistries().end() ? nullptr : it->second.get();
}

void DrawRegistry::join(Component& c) { of(c.scene()).add(c); }

void DrawRegistry::leave(Component& c) {
  if (auto* r = find(c.scene())) r->remove(c);
}

}  // namespace eng
