// Connections between platform layers that do not know each other: particles collide through
// the physics queries, and sound is heard from the main camera.
#include "app/Wiring.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"

namespace app {

void wirePlatform() {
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

void followListener() {
  if (eng::Camera* cam = eng::Camera::main()) eng::AudioListener::setPosition(cam->transform().position());
}

}  // namespace app
