#pragma once
/// The engine's view renderer for the current window: draws through the GL renderer while a
/// window with a GL context exists, and nothing otherwise. The app installs it.
#include "platform/render/ViewRenderer.h"

namespace eng::backend {

class WindowRenderer : public ViewRenderer {
 public:
  static WindowRenderer& instance();
  bool beginFrame() override;
  void drawView(const DrawList& list, int x, int y) override;
  void addCounters(RenderCounters& c) const override;
};

}  // namespace eng::backend
