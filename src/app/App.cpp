/*
 * Turns the command line into Options, brings the program up, and steps it frame by frame until a
 * quit, a closed window or a frame count ends it. run() calls startUp, then the script file, then
 * the loop; script commands reach the same App and may run frames of their own before the loop
 * starts. A screenshot request waits in pendingShot_ until runFrame has drawn a picture to save.
 */
#include "app/App.h"
#include "modbuilder/ModBuilderScene.h"

#include "app/GameScene.h"
#include "app/PlatformLinks.h"
#include "spawn/MainMenu.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>

#include "platform/assets/Templates.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioService.h"
#include "platform/backend/AlAudio.h"
#include "platform/backend/ImGuiBackend.h"
#include "platform/backend/SdlInput.h"
#include "platform/gui/GuiService.h"
#include "platform/input/Input.h"
#include "platform/render/RenderService.h"
#include "platform/render/ViewRenderer.h"
#include "platform/backend/Window.h"
#include "platform/core/Console.h"
#include "platform/core/Log.h"
#include "platform/io/DataFolder.h"
#include "platform/io/Files.h"
#include "platform/physics/PhysicsMaterial.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/io/LogFile.h"
#include "platform/time/Scheduler.h"

namespace app {
namespace {
App* g_app = nullptr;
}

App* App::instance() { return g_app; }

// Help also returns false, with the usage text in error, so it reaches the caller by the same
// route as a bad argument. Options read before the failing one are already written to o.
bool parseOptions(int argc, char** argv, Options& o, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Takes the argument after the current one and moves i past it, so the loop does not read a
    // value as an option.
    auto next = [&](std::string& dst) {
      if (i + 1 >= argc) {
        error = a + " needs a value";
        return false;
      }
      dst = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") o.headless = true;
    else if (a == "--hidden") o.hidden = true;
    else if (a == "--frames") {
      if (!next(v)) return false;
      char* end = nullptr;
      o.frames = std::strtol(v.c_str(), &end, 10);
      // strtol leaves end at the first character it could not use: "12x" stops at the x and is
      // refused. Negative counts are refused too, so -1 can only mean that no count was given.
      if (!end || *end || o.frames < 0) {
        error = "--frames takes a whole number";
        return false;
      }
    } else if (a == "--exec") {
      if (!next(o.execFile)) return false;
    } else if (a == "--data-dir") {
      if (!next(o.dataDir)) return false;
    } else if (a == "--downloads") {
      if (!next(o.downloads)) return false;
    } else if (a == "--screenshot") {
      if (!next(o.screenshot)) return false;
    } else if (a == "--templates") {
      if (!next(v)) return false;
      o.templateDirs.push_back(v);
    } else if (a == "--scene") {
      if (!next(o.scene)) return false;
    } else if (a == "--size") {
      if (!next(v)) return false;
      // Both numbers must be read and be at least 64: "800x600" passes, "800" yields one number
      // and "800x50" is too low.
      if (std::sscanf(v.c_str(), "%dx%d", &o.width, &o.height) != 2 || o.width < 64 || o.height < 64) {
        error = "--size takes WIDTHxHEIGHT";
        return false;
      }
    } else if (a == "--help" || a == "-h") {
      error =
          "usage: sandbox [--headless] [--frames N] [--exec FILE] [--data-dir DIR] [--screenshot FILE]\n"
          "               [--scene NAME] [--size WxH] [--hidden] [--templates DIR]... [--downloads DIR]";
      return false;
    } else {
      error = "unknown argument: " + a;
      return false;
    }
  }
  return true;
}

App::App(Options o) : opt_(std::move(o)) {
  // The scheduler is made before the game, so a game held in a static (the fuzz programs) is
  // destroyed before it and its destructor still finds the scheduler to clear.
  eng::Scheduler::instance();
  g_app = this;
}

App::~App() {
  // Quitting ends the scene as leaving it does: what keeps the world is told first.
  for (eng::SceneService* s : scene_.services()) s->sceneUnloading();
  // The scene is cleared while the interface, sound, log and window still exist, so objects can
  // use them as they are destroyed.
  scene_.clear();
  // The interface was initialised on the window, so it goes first.
  ui_.reset();
  eng::AudioDevice::close();
  eng::LogFile::stop();
  eng::Scheduler::instance().clear();
  eng::ViewRenderer::install(nullptr);
  window_.reset();
  // If another App has registered itself since, its pointer stays.
  if (g_app == this) g_app = nullptr;
}

bool App::hasWindow() const { return window_ && window_->isOpen(); }

namespace {
// The material list is an exchange format (mod files store indices into it): its order is fixed.
void loadPhysicsMaterials() {
  std::string file = eng::assetsDir() + "/materials/physics_materials.json";
  auto text = eng::readTextFile(file, 1 << 20);
  std::optional<eng::Json> j;
  if (text.ok()) j = eng::parseJson(text.value());
  // j is empty both when the file could not be read and when its text did not parse, so one
  // message covers both.
  if (!j) {
    eng::Log::error("Physics materials not loaded: " + file);
    return;
  }
  std::vector<std::string> problems;
  int n = eng::PhysicsMaterials::load(*j, &problems);
  for (auto& p : problems) eng::Log::warn("Physics material: " + p);
  eng::Log::info("Physics materials loaded: " + std::to_string(n));
}
}  // namespace

// The order carries dependencies: the data folder is set before the log opens inside it, services
// exist before the window is linked to the scene, and templates and scene names are loaded before
// the first scene is chosen.
void App::startUp() {
  // The player's own folder is looked up only for a run with a window and no --data-dir. A
  // headless run falls through to the temporary folder below.
  if (opt_.dataDir.empty() && !opt_.headless) {
    if (char* pref = SDL_GetPrefPath("sandbox", "Sandbox")) {
      opt_.dataDir = pref;
      SDL_free(pref);
    }
  }
  if (opt_.dataDir.empty()) opt_.dataDir = (std::filesystem::temp_directory_path() / "sandbox-data").string();
  std::error_code ec;
  std::filesystem::create_directories(opt_.dataDir, ec);
  eng::DataFolder::setRoot(opt_.dataDir);
  // Scripted and headless runs never reach the player's own download folder unless told to.
  if (opt_.downloads.empty())
    if (const char* d = std::getenv("SANDBOX_DOWNLOADS")) opt_.downloads = d;
  // By now both --downloads and the environment variable have been tried. A played run without
  // either leaves the download folder unset here.
  if (opt_.downloads.empty() && (opt_.headless || !opt_.execFile.empty()))
    opt_.downloads = (std::filesystem::path(opt_.dataDir) / "Download").string();
  if (!opt_.downloads.empty()) eng::DataFolder::setDownloadFolder(opt_.downloads);
  if (auto st = eng::LogFile::start(eng::DataFolder::path("/YOUR_LOGS")); !st.ok())
    eng::Log::warn("No log file: " + st.message());

  if (!opt_.headless) {
    window_ = std::make_unique<eng::backend::Window>();
    eng::backend::WindowConfig cfg;
    cfg.width = opt_.width;
    cfg.height = opt_.height;
    cfg.hidden = opt_.hidden;
    if (!window_->open(cfg)) {
      eng::Log::warn("No window could be opened; running headless");
      window_.reset();
      // From here the run counts as headless: no sound device is opened, and run() takes a missing
      // frame count as zero.
      opt_.headless = true;
    }
  }
  // Every service exists from the start, so each runs its phase of the loop in every scene.
  scene_.service<eng::InputService>();
  scene_.service<eng::PhysicsWorld>();
  scene_.service<eng::AnimatorService>();
  scene_.service<eng::AudioService>();
  scene_.service<eng::RenderService>();
  scene_.service<eng::GuiService>();
  if (window_) {
    ui_ = std::make_unique<eng::backend::ImGuiBackend>();
    if (!ui_->init(*window_)) eng::Log::error("The interface could not start");
    eng::backend::SdlInput::attach(*window_);
    linkWindow(scene_);
  }
  if (!opt_.headless && !eng::AudioDevice::open()) eng::Log::warn("No sound device: playing silently");
  linkPlatform();
  loadPhysicsMaterials();
  int n = eng::Templates::loadDir(scene_, eng::assetsDir() + "/templates");
  for (const std::string& dir : opt_.templateDirs) n += eng::Templates::loadDir(scene_, dir);
  eng::Log::info("Templates loaded: " + std::to_string(n));
  // Scene names must be registered before the hasScene test below, which picks MainMenu if it is
  // there and Sandbox if not.
  registerScenes();
  registerGameScene();
  registerSpawnScenes();
  modbuilder::registerModBuilderScene();
  registerCoreCommands(*this);
  std::string first = opt_.scene;
  if (first.empty()) first = eng::Scene::hasScene("MainMenu") ? "MainMenu" : "Sandbox";
  scene_.loadScene(first);
  // Applied now, not left for a frame, so a script started right after startUp finds the first
  // scene in place.
  scene_.applyPendingLoad();
}

void App::runFrame(FrameTime time) {
  // A closed window only clears the flag: this frame still runs to its end, and the loop in run()
  // stops at its next check.
  if (window_ && !window_->pump()) running_ = false;
  float dt = 1.f / 60.f;
  if (window_) {
    // A fixed frame still restarts the clock: the next real frame counts from here.
    unsigned long long now = SDL_GetPerformanceCounter();
    // lastCounter_ is 0 on the first frame, which therefore keeps 1/60 s. Later, 200000 ticks at
    // 10000000 per second give dt = 0.02.
    if (time == FrameTime::Real && lastCounter_)
      dt = float(double(now - lastCounter_) / double(SDL_GetPerformanceFrequency()));
    lastCounter_ = now;
    window_->clear(0.53f, 0.75f, 0.93f);
  }
  followListener();
  engine_.frame(dt);
  if (window_) {
    // Taken after the engine frame has drawn and before the swap, so the file shows this very
    // frame.
    if (!pendingShot_.empty()) {
      window_->screenshot(pendingShot_);
      pendingShot_.clear();
    }
    window_->swap();
  } else if (!pendingShot_.empty()) {
    eng::Log::warn("No window: screenshot skipped " + pendingShot_);
    // Dropped, or the warning would come again on every later frame.
    pendingShot_.clear();
  }
}

int App::run() {
  startUp();
  bool scriptOk = true;
  if (!opt_.execFile.empty()) scriptOk = eng::Console::runFile(opt_.execFile);
  long frames = opt_.frames;
  // Headless without a count runs no frames here, so the program ends once the script is done.
  if (frames < 0 && opt_.headless) frames = 0;
  // A counted run (--frames N) takes frames of 1/60 s, as the frames command does; played
  // without a count, the game takes the real time of each frame.
  FrameTime time = frames < 0 ? FrameTime::Real : FrameTime::Fixed;
  for (long i = 0; running_ && !eng::Console::quitRequested() && (frames < 0 || i < frames); ++i) {
    // With --frames 10 the request is made at i = 9, just before the last frame is drawn.
    if (!opt_.screenshot.empty() && frames >= 0 && i == frames - 1) requestScreenshot(opt_.screenshot);
    runFrame(time);
  }
  // With a count of zero the loop never draws, so one extra frame is run to have something to
  // save.
  if (!opt_.screenshot.empty() && frames == 0 && window_) {
    requestScreenshot(opt_.screenshot);
    runFrame(FrameTime::Fixed);
  }
  // A script that reports failure gives exit code 1 even when the failure count is zero.
  if (eng::Console::failures() > 0 || !scriptOk) {
    eng::Log::error("Console: " + std::to_string(eng::Console::failures()) + " command(s) failed");
    return 1;
  }
  return 0;
}

}  // namespace app
