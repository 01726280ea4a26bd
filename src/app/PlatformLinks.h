#pragma once
/// Links between platform layers that do not know each other, made by the app at start-up.
namespace eng {
class Scene;
}

namespace app {

/// Particles collide through the physics layer's ray casts.
void linkPlatform();
/// With a window: scenes draw through the window's GL renderer, and the interface draws sprites
/// from its textures.
void linkWindow(eng::Scene& scene);
/// Puts the sound listener at the main camera (every frame).
void followListener();

}  // namespace app
