#include "platform/render/RenderService.h"

#include <algorithm>

#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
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
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(), [](auto& r) { return !r.get(); }),
                   particles_.end());
}

void RenderService::render() {
  ViewRenderer* out = ViewRenderer::installed();
  if (!out || !out->beginFrame()) return;
  std::vector<Camera*> cams;
  for (Camera* c : Camera::all())
    if (&c->scene() == &scene_ && c->isActiveAndEnabled()) cams.push_back(c);
  std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  int calls = 0;
  for (Camera* c : cams) {
    Rect px = c->pixelRect();
    int w = std::max(1, int(std::lround(px.w))), h = std::max(1, int(std::lround(px.h)));
    RenderModel::build(scene_, *c, w, h, list_);
    out->drawView(list_, int(std::lround(px.x)), int(std::lround(px.y)));
    calls += list_.drawCalls();
  }
  lastDrawCalls_ = calls;
}

}  // namespace eng
