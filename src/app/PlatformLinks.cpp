// Links between platform layers that do not know each other: particles collide through the
// physics queries, scenes draw through the window, and sound is heard from the main camera.
#include "app/PlatformLinks.h"

#include <SDL.h>
#include <imgui.h>

#include <cstdint>

#include "constraints/Link.h"
#include "platform/audio/AudioSource.h"
#include "platform/backend/GLRenderer.h"
#include "platform/backend/WindowRenderer.h"
#include "platform/gui/GuiService.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"

namespace app {

void linkPlatform() {
  eng::ParticleSystem::collisionQuery = [](const eng::ParticleRay& ray, eng::ParticleRayHit& out) {
    eng::Vec2 d = ray.to - ray.from;
    float len = d.length();
    if (len <= 1e-6f) return false;
    for (const auto& hit : eng::Physics2D::raycastAll(ray.from, d, len, ray.layerMask, false)) {
      eng::GameObject& obj = hit.collider->gameObject();
      if (ray.emitter && obj.transform().isChildOf(ray.emitter->transform())) continue;  // its own object
      out.point = hit.point;
      out.normal = hit.normal;
      out.fraction = hit.fraction;
      out.object = &obj;
      return true;
    }
    return false;
  };
}

void linkWindow(eng::Scene& scene) {
  eng::ViewRenderer::install(&eng::backend::WindowRenderer::instance());
  // The browser opens our own addresses only (the Link button checks them); no command line.
  Link::opener = [](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; };
  scene.service<eng::GuiService>().setTextureResolver([](const std::string& name, ImVec2& uv0, ImVec2& uv1) -> void* {
    std::shared_ptr<eng::Sprite> sp = eng::Sprites::get(name);
    if (!sp || !sp->texture || sp->texture->width() <= 0 || sp->texture->height() <= 0) return nullptr;
    const eng::Texture& t = *sp->texture;
    float w = float(t.width()), h = float(t.height());
    eng::Rect r = sp->rect;
    // Our textures start at the bottom row; the interface wants the top-left corner first.
    uv0 = ImVec2(r.x / w, (r.y + r.h) / h);
    uv1 = ImVec2((r.x + r.w) / w, r.y / h);
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(eng::backend::GLRenderer::instance().textureHandle(&t)));
  });
}

void followListener() {
  if (eng::Camera* cam = eng::Camera::main()) eng::AudioListener::setPosition(cam->transform().position());
}

}  // namespace app
