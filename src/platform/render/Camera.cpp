/*
 * Keeps a list of enabled cameras and converts points between world, viewport, screen and clip
 * space. World and screen meet in the viewport's 0..1 space: one pair of methods applies position,
 * rotation and size, the other the pixel rectangle. Enabling, disabling and destroying a camera
 * update the list that main() and all() read.
 */
#include "platform/render/Camera.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/render/DrawList.h"
#include "platform/render/RenderService.h"
#include "platform/render/SoftRaster.h"

namespace eng {

REGISTER_COMPONENT(Camera)

namespace {
// Built on first use, so static initialisation order does not matter. The pointers are not owned.
std::vector<Camera*>& enabledCameras() {
  static std::vector<Camera*> v;
  return v;
}
void forget(Camera* c) {
  auto& v = enabledCameras();
  v.erase(std::remove(v.begin(), v.end(), c), v.end());
}
}  // namespace

// Without this, a camera destroyed while still listed would leave a dangling pointer; forgetting
// an absent one does nothing.
Camera::~Camera() { forget(this); }

void Camera::visit(FieldVisitor& v) {
  Super::visit(v);
  v("orthographicSize", orthographicSize);
  v("backgroundColor", backgroundColor);
  v("clearMode", clearMode);
  v("depth", depth);
  v("viewport", viewport);
  v("cullingMask", cullingMask);
}

void Camera::onEnable() {
  // Prevents duplicates; a camera enabled again moves to the end, which can change main()'s
  // fallback.
  forget(this);
  enabledCameras().push_back(this);
  scene().service<RenderService>();  // a scene with a camera gets drawn
}

void Camera::onDisable() { forget(this); }

Camera* Camera::main() {
  for (Camera* c : enabledCameras())
    if (c->gameObject().compareTag("MainCamera")) return c;
  return enabledCameras().empty() ? nullptr : enabledCameras().front();
}

const std::vector<Camera*>& Camera::all() { return enabledCameras(); }

Rect Camera::pixelRect() const {
  float w = float(Screen::width()), h = float(Screen::height());
  return {viewport.x * w, viewport.y * h, viewport.w * w, viewport.h * h};
}

float Camera::aspect() const {
  Rect r = pixelRect();
  return r.h > 0 ? r.w / r.h : 1.f;
}

Rect Camera::worldRect(float a) const {
  Vec2 c = transform().position2();
  float hh = orthographicSize, hw = orthographicSize * a;
  return {c.x - hw, c.y - hh, 2 * hw, 2 * hh};
}

Vec2 Camera::worldToViewport(Vec2 w, float a) const {
  // Subtract the position first, then undo the rotation, giving camera axes. With size 5 and
  // aspect 2, a point 5 units to the right gives 5 / 20 + 0.5 = 0.75.
  Vec2 d = (w - transform().position2()).rotated(-transform().rotation());
  float hh = orthographicSize, hw = orthographicSize * a;
  return {d.x / (2 * hw) + 0.5f, d.y / (2 * hh) + 0.5f};
}

Vec2 Camera::viewportToWorld(Vec2 v, float a) const {
  float hh = orthographicSize, hw = orthographicSize * a;
  Vec2 d{(v.x - 0.5f) * 2 * hw, (v.y - 0.5f) * 2 * hh};
  return transform().position2() + d.rotated(transform().rotation());
}

Vec2 Camera::viewportToScreen(Vec2 v) const {
  Rect r = pixelRect();
  return {r.x + v.x * r.w, r.y + v.y * r.h};
}

Vec2 Camera::screenToViewport(Vec2 s) const {
  Rect r = pixelRect();
  return {r.w > 0 ? (s.x - r.x) / r.w : 0.f, r.h > 0 ? (s.y - r.y) / r.h : 0.f};
}

Vec3 Camera::screenToWorld(Vec3 s) const {
  // With the camera at z -10, a distance of 10 gives world z 0.
  return {screenToWorld(Vec2{s.x, s.y}), transform().position().z + s.z};
}

Vec3 Camera::worldToScreen(Vec3 w) const {
  return {worldToScreen(Vec2{w.x, w.y}), w.z - transform().position().z};
}

Affine2 Camera::worldToClip(float a) const {
  // The floor keeps a zero or negative size from dividing by zero or flipping the picture.
  float hh = orthographicSize > 1e-6f ? orthographicSize : 1e-6f, hw = hh * a;
  // Scale is fixed at 1, so scaling the object does not zoom the view.
  Affine2 view = Affine2::trs(transform().position2(), transform().rotation(), {1, 1}).inverse();
  Affine2 proj{1.f / hw, 0, 0, 1.f / hh, 0, 0};
  return proj * view;
}

std::shared_ptr<Texture> Camera::renderToTexture(int w, int h) const {
  auto tex = Texture::create(w, h);
  DrawList list;
  RenderModel::build(scene(), *this, tex->width(), tex->height(), list);
  SoftRaster::draw(list, *tex);
  tex->apply();
  return tex;
}

std::vector<uint8_t> Camera::renderToPng(int w, int h) const { return renderToTexture(w, h)->encodePng(); }

}  // namespace eng
