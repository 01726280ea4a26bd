#pragma once
/// RenderService: the scene's drawing. After every frame it advances the particle systems; at
/// render time, when a window with a GL context exists, it draws every enabled camera (by depth)
/// through the GL renderer; headless it draws nothing. Made by the first camera or emitter.
/// Small pictures are drawn from the shared texture atlas, so sprites of many pictures share a call,
/// and the batch planner joins batches further where no pixel can change.
#include <vector>

#include "platform/core/Identity.h"
#include "platform/core/Scene.h"
#include "platform/render/DrawList.h"
#include "platform/render/ViewRenderer.h"

namespace eng {

class ParticleSystem;

class RenderService : public SceneService {
 public:
  explicit RenderService(Scene& s) : scene_(s) {}
  int order() const override { return 100; }
  void afterFrame() override;
  void render() override;

  /// Emitters register while enabled.
  void addParticles(ParticleSystem& p);
  void removeParticles(ParticleSystem& p);
  /// Number of emitters being simulated.
  size_t particleSystemCount() const { return particles_.size(); }
  /// Batches (draw calls for sprites, lines and particles) of the last frame drawn through GL.
  int lastDrawCalls() const { return counters_.batches; }
  /// Everything the last frame drawn took (frames counts every frame drawn).
  const RenderCounters& counters() const { return counters_; }
  /// Draws with every small picture packed into the shared atlas (on), or one picture per call.
  void setUseAtlas(bool on) { useAtlas_ = on; }
  bool useAtlas() const { return useAtlas_; }
  /// Moves and joins batches where no pixel can change (BatchPlanner), or draws them as packed.
  /// With the atlas off the list is drawn as built, one picture per call.
  void setPlanBatches(bool on) { planBatches_ = on; }
  bool planBatches() const { return planBatches_; }
  /// The scene drawn.
  Scene& scene() const { return scene_; }

 private:
  Scene& scene_;
  std::vector<Ref<ParticleSystem>> particles_;
  DrawList list_;
  RenderCounters counters_;
  bool useAtlas_ = true;
  bool planBatches_ = true;
};

}  // namespace eng
