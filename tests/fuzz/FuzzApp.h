#pragma once
// The game started once per fuzzing process, headless and without a script, in the Empty scene:
// the same services, physics materials, templates and console commands as the real program.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/App.h"
#include "platform/core/Log.h"

namespace fuzz {
inline app::App& fuzzApp() {
  static std::unique_ptr<app::App> a = [] {
    eng::Log::setEcho(std::getenv("SANDBOX_LOG_ECHO") != nullptr);
    app::Options o;
    o.headless = true;
    o.scene = "Empty";
    o.dataDir = (std::filesystem::temp_directory_path() / ("sandbox-fuzz-" + std::to_string(getpid()))).string();
    auto made = std::make_unique<app::App>(o);
    made->startUp();
    return made;
  }();
  return *a;
}
}  // namespace fuzz
