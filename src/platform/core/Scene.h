#pragma once
/// Scene: the tree of objects the game runs, its hook lists, deferred destruction and services
/// (physics, rendering...). One Scene lives for the whole run; loading a scene by name replaces
/// its non-persistent roots.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/core/GameObject.h"

namespace eng {

/// A per-scene facility with hooks into the engine loop (physics world, renderer model, audio...).
class SceneService {
 public:
  virtual ~SceneService() = default;
  /// Order among services in every phase (lower first).
  virtual int order() const { return 0; }
  virtual void beginFrame() {}
  /// After every component's onStep: the physics step itself and its reports.
  virtual void physicsStep(float) {}
  /// After onFrame, routines and onLateFrame.
  virtual void afterFrame() {}
  /// After the frame, before routines waiting for its end.
  virtual void render() {}
  /// The scene's non-persistent objects are about to go.
  virtual void sceneUnloading() {}
};

class Scene {
 public:
  Scene();
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  /// The scene the game is running (the last one constructed and still alive).
  static Scene* active();

  /// Creates an active object, as a root or as the last child of parent.
  GameObject* create(std::string name, GameObject* parent = nullptr);
  /// Deep copy of original with all components; references inside the copied tree point to the
  /// copies, others are kept. The copy is named name + "(Clone)", keeps the original's active flag,
  /// and runs its creation hooks inside this call if it is active in the hierarchy.
  GameObject* instantiate(const GameObject& original, GameObject* parent = nullptr);
  GameObject* instantiate(const GameObject& original, Vec3 position, float rotation, GameObject* parent = nullptr);
  /// Requests destruction at the end of the current phase; children go with their parents.
  void destroy(GameObject* obj);
  void destroy(Component* c);
  /// Destroys now whatever was requested (called by the engine at its safe points).
  void flushDestroy();
  /// Destroys every object at once (tests, shutdown).
  void clear();

  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
  /// First active object with that name, depth-first; a path "A/B" is followed from a root.
  GameObject* find(std::string_view name, bool includeInactive = false) const;
  /// An active object by the console's address: "@ID" (instance id), "Name[N]" (the N-th, from
  /// 0, of that name in depth-first order), or a name or path as find() takes it. Null when none.
  GameObject* findAddress(std::string_view address) const;
  /// Every active object with that name, depth-first.
  std::vector<GameObject*> findAll(std::string_view name) const;
  GameObject* findWithTag(std::string_view tag) const;
  std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
  template <class T>
  std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (auto& r : roots_) r->getComponentsInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* findObjectOfType(bool includeInactive = false) const {
    for (auto& r : roots_)
      if (auto p = r->getComponentInChildren<T>(includeInactive)) return p;
    return nullptr;
  }
  size_t objectCount() const { return objectCount_; }

  /// The scene's service of type T, made on first use.
  template <class T>
  T& service() {
    auto it = services_.find(std::type_index(typeid(T)));
    if (it != services_.end()) return static_cast<T&>(*it->second);
    auto s = std::make_unique<T>(*this);
    T& ref = *s;
    addService(std::type_index(typeid(T)), std::move(s));
    return ref;
  }
  template <class T>
  T* findService() const {
    auto it = services_.find(std::type_index(typeid(T)));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
  }
  const std::vector<SceneService*>& services() const { return serviceOrder_; }

  // ---- scenes by name ----
  using SceneBuilder = std::function<void(Scene&)>;
  /// Registers a way to build a scene by name (code or a file loader).
  static void registerScene(const std::string& name, SceneBuilder b);
  static bool hasScene(const std::string& name);
  /// Loads a scene by name at the end of the frame: non-persistent roots go, the builder runs.
  void loadScene(const std::string& name);
  /// Does a pending load now (the engine calls it at the end of each frame).
  void applyPendingLoad();
  const std::string& sceneName() const { return sceneName_; }

  // ---- engine internals ----
  enum Hook { HookStep = 0, HookFrame = 1, HookLateFrame = 2 };
  void runStarts();
  void runHook(Hook h);
  void registerHooks(Component& c);
  void unregisterHooks(Component& c);
  void queueStart(Component& c);
  /// Runs creation and enable hooks for the subtree that just became active.
  void activateTree(GameObject& root);
  void deactivateTree(GameObject& root);
  void componentAdded(Component& c);
  void objectCreated() { ++objectCount_; }
  void objectDeleted() { --objectCount_; }
  uint64_t nextOrder() { return ++order_; }
  std::vector<std::unique_ptr<GameObject>>& rootsMut() { return roots_; }

 private:
  void addService(std::type_index t, std::unique_ptr<SceneService> s);
  void destroyNow(GameObject* obj);
  struct HookList {
    std::vector<Component*> items;
    bool dirty = false;
  };
  std::vector<std::unique_ptr<GameObject>> roots_;
  HookList hooks_[3];
  std::vector<Ref<Component>> pendingStart_;
  std::vector<Ref<GameObject>> destroyObjects_;
  std::vector<Ref<Component>> destroyComponents_;
  std::map<std::type_index, std::unique_ptr<SceneService>> services_;
  std::vector<SceneService*> serviceOrder_;
  std::string pendingLoad_, sceneName_;
  size_t objectCount_ = 0;
  uint64_t order_ = 0;
  bool running_[3] = {false, false, false};
};

}  // namespace eng
