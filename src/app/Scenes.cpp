#include "app/App.h"

namespace app {

void registerScenes() {
  eng::Scene::registerScene("Empty", [](eng::Scene&) {});
}

}  // namespace app
