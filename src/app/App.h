#pragma once
/// The program: command line, start-up, the frame loop with or without a window, the console.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace eng::backend {
class Window;
class ImGuiBackend;
}

namespace app {

struct Options {
  bool headless = false;
  long frames = -1;  // -1: until the window closes (headless: stop after the script)
  std::string execFile, dataDir, screenshot, scene;
  /// The download folder the file browser uses (--downloads, else SANDBOX_DOWNLOADS).
  std::string downloads;
  /// Further template folders loaded after the game's own (test fixtures).
  std::vector<std::string> templateDirs;
  int width = 1280, height = 720;
  bool hidden = false;
};

/// Parses the command line; false (with a message) on a bad argument.
bool parseOptions(int argc, char** argv, Options& out, std::string& error);

class App {
 public:
  explicit App(Options o);
  ~App();
  /// Runs the whole program; returns the process exit code.
  int run();
  /// Only the start-up of run(): services, templates, commands and the first scene (programs that
  /// drive the game themselves, such as the fuzz targets).
  void startUp();
  /// How long a frame takes: the time since the last frame when there is a window (1/60 s
  /// headless), or always 1/60 s, so a counted run steps the world alike with and without a
  /// window however long the real window takes to draw.
  enum class FrameTime { Real, Fixed };
  /// One frame of the whole program: events, the engine frame (which draws), the swap.
  void runFrame(FrameTime time = FrameTime::Real);
  /// Asks for a screenshot of the next drawn frame.
  void requestScreenshot(const std::string& path) { pendingShot_ = path; }
  eng::Engine& engine() { return engine_; }
  eng::Scene& scene() { return scene_; }
  bool hasWindow() const;
  static App* instance();

 private:
  void registerCommands();
  Options opt_;
  eng::Scene scene_;
  eng::Engine engine_{scene_};
  std::unique_ptr<eng::backend::Window> window_;
  std::unique_ptr<eng::backend::ImGuiBackend> ui_;
  std::string pendingShot_;
  bool running_ = true;
  unsigned long long lastCounter_ = 0;
};

/// Registers the engine's own console commands (help, step, frames, dump, spawn, expect...).
void registerCoreCommands(App& app);
/// Registers the scenes the game can load by name.
void registerScenes();

}  // namespace app
