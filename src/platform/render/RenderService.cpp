/*
 * Advances the emitters after a frame and draws the scene's cameras through the installed view
 * renderer. Each camera's view is built into one reused draw list, which is then packed, planned
 * and drawn in that order, each step working on what the one before left there. Counts and times
 * gather in a local record that replaces the stored counters once all cameras are drawn.
 */
#include "platform/render/RenderService.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/render/BatchPlanner.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TextureAtlas.h"
#include "platform/render/ViewRenderer.h"

namespace eng {

void RenderService::addParticles(ParticleSystem& p) {
  Ref<ParticleSystem> r(&p);
  if (std::find(particles_.begin(), particles_.end(), r) == particles_.end()) particles_.push_back(r);
}

void RenderService::removeParticles(ParticleSystem& p) {
  Ref<ParticleSystem> r(&p);
  particles_.erase(std::remove(particles_.begin(), particles_.end(), r), particles_.end());
}

void RenderService::afterFrame() {
  // a copy: emitters may start or stop others while they report collisions
  std::vector<Ref<ParticleSystem>> now = particles_;
  for (auto& r : now)
    if (ParticleSystem* p = r.get(); p && p->isActiveAndEnabled()) p->update();
  // Only handles whose emitter is gone are dropped; a disabled emitter is skipped above but stays
  // listed until removeParticles.
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(), [](auto& r) { return !r.get(); }),
                   particles_.end());
}

void RenderService::render() {
  ViewRenderer* out = ViewRenderer::installed();
  // On this early return the counters keep the values of the last frame drawn.
  if (!out || !out->beginFrame()) return;
  std::vector<Camera*> cams;
  for (Camera* c : Camera::all())
    if (&c->scene() == &scene_ && c->isActiveAndEnabled()) cams.push_back(c);
  // Lower depth is drawn first, and the stable sort keeps cameras of equal depth in the order of
  // Camera::all().
  std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  using Clock = std::chrono::steady_clock;
  auto ms = [](Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); };
  RenderCounters k;
  k.frames = counters_.frames + 1;
  k.cameras = int(cams.size());
  TextureAtlas& atlas = TextureAtlas::shared();
  for (Camera* c : cams) {
    Rect px = c->pixelRect();
    // Sizes round to whole pixels but never below 1, so a view 0.3 wide is built 1 wide.
    int w = std::max(1, int(std::lround(px.w))), h = std::max(1, int(std::lround(px.h)));
    RenderModel::build(scene_, *c, w, h, list_, k.collectMs, k.emitMs);
    k.sprites += int(list_.drawOrder.size());
    k.quads += int(list_.indices.size() / 6);
    k.batchesBuilt += list_.drawCalls();
    auto t0 = Clock::now();
    if (useAtlas_) atlas.pack(list_);
    k.batchesPacked += list_.drawCalls();
    auto t1 = Clock::now();
    if (useAtlas_ && planBatches_) {
      BatchPlanner::Result pr = BatchPlanner::plan(list_);
      k.maskGroups += pr.maskGroups;
      k.maskRefs += pr.maskRefs;
    }
    auto t2 = Clock::now();
    out->drawView(list_, int(std::lround(px.x)), int(std::lround(px.y)));
    auto t3 = Clock::now();
    k.packMs += ms(t0, t1);
    k.planMs += ms(t1, t2);
    k.drawMs += ms(t2, t3);
    // Read after planning, so it counts the calls as drawn; batchesBuilt and batchesPacked hold
    // the same count before and after packing.
    k.batches += list_.drawCalls();
  }
  k.atlasPages = atlas.pageCount();
  k.atlasPictures = atlas.pictureCount();
  out->addCounters(k);
  counters_ = k;
}

}  // namespace eng
