#pragma once
/// Wiring between platform layers, done by the app.
namespace app {

/// Sets the hooks one layer offers another (particle collisions through physics ray casts).
void wirePlatform();
/// Puts the sound listener at the main camera (every frame).
void followListener();

}  // namespace app
