#include "world/UndoBehaviour.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"

REGISTER_COMPONENT(UndoBehaviour)

using eng::GameObject;
using eng::Ref;

namespace {
bool alive(const Ref<GameObject>& r) { return r.get() && !r->isDestroying(); }

// True when one of o's ancestors is in the list: it goes (and comes back) with that ancestor.
bool underAnother(const GameObject& o, const std::vector<Ref<GameObject>>& objs) {
  for (eng::Transform* p = o.transform().parent(); p; p = p->parent())
    for (auto& r : objs)
      if (r.get() == &p->gameObject()) return true;
  return false;
}
}  // namespace

GameObject& UndoBehaviour::stash() {
  if (GameObject* s = stash_.get()) return *s;
  GameObject* s = scene().create("RedoStash", &gameObject());
  s->setActive(false);
  stash_ = s;
  return *s;
}

void UndoBehaviour::dropUndone() {
  for (size_t i = doneCount(); i < history.size(); ++i)
    for (auto& r : history[i].obj)
      if (GameObject* o = r.get()) scene().destroy(o);
  history.resize(doneCount());
  undone = 0;
}

void UndoBehaviour::AddElement(std::vector<Ref<GameObject>> objs) {
  dropUndone();
  history.push_back(UndoContainer{std::move(objs)});
}

void UndoBehaviour::Undo() {
  while (doneCount() > 0) {
    size_t i = doneCount() - 1;
    UndoContainer entry = std::move(history[i]);
    history.erase(history.begin() + long(i));
    UndoContainer kept;
    for (auto& r : entry.obj) {
      if (!alive(r) || underAnother(*r, entry.obj)) continue;
      GameObject& o = *r;
      GameObject* copy = scene().instantiate(o, &stash());
      copy->setActive(false);  // kept out of every search while it waits
      copy->name = o.name;
      copy->transform().setPosition(o.transform().position());
      copy->transform().setRotation(o.transform().rotation());
      kept.obj.emplace_back(copy);
      eng::Transform* parent = o.transform().parent();
      kept.parents.emplace_back(parent ? &parent->gameObject() : nullptr);
    }
    bool removed = false;
    for (auto& r : entry.obj)
      if (alive(r)) {
        scene().destroy(r.get());
        removed = true;
      }
    if (!removed) continue;  // everything of it was gone already: try the next one
    // The undone entry goes in front of the ones undone before it: redo takes it first.
    history.insert(history.begin() + long(doneCount()), std::move(kept));
    ++undone;
    return;
  }
}

bool UndoBehaviour::Redo() {
  if (undone <= 0) return false;
  size_t i = doneCount();
  UndoContainer& entry = history[i];
  UndoContainer back;
  for (size_t k = 0; k < entry.obj.size(); ++k) {
    GameObject* copy = entry.obj[k].get();
    if (!copy) continue;
    GameObject* parent = k < entry.parents.size() ? entry.parents[k].get() : nullptr;
    if (parent && parent->isDestroying()) parent = nullptr;
    // Switched off while it moves out, so it starts once, where it belongs.
    copy->setActive(false);
    copy->transform().setParent(parent ? &parent->transform() : nullptr, true);
    copy->setActive(true);
    back.obj.emplace_back(copy);
  }
  entry = std::move(back);
  --undone;
  return true;
}

void UndoBehaviour::Clear() {
  dropUndone();
  history.clear();
}

UndoContainer* UndoBehaviour::find(const GameObject& first) {
  for (size_t i = 0; i < doneCount(); ++i)
    if (!history[i].obj.empty() && history[i].obj.front().get() == &first) return &history[i];
  return nullptr;
}
