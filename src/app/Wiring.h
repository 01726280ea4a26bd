#pragma once
/// Wiring between platform layers, done by the app.
namespace eng {
class Scene;
}

namespace app {

/// Sets the hooks one layer offers another (particle collisions through physics ray casts).
void wirePlatform();
/// With a window: the interface draws sprites from the GL renderer's textures.
void wireWindow(eng::Scene& scene);
/// Puts the sound listener at the main camera (every frame).
void followListener();

}  // namespace app
