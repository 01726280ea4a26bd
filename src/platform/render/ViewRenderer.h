#pragma once
/// The drawing surface as the engine sees it. The engine builds draw lists; something that owns a
/// window and a GL context draws them. The app installs that renderer at start-up; with none
/// installed (headless runs, tests) scenes are simulated and nothing is drawn.
namespace eng {

class DrawList;

class ViewRenderer {
 public:
  virtual ~ViewRenderer() = default;
  /// Starts a frame; false when there is no surface to draw on now (the frame draws nothing).
  virtual bool beginFrame() = 0;
  /// Draws one view with its lower-left corner at (x, y) in surface pixels, of the list's size.
  virtual void drawView(const DrawList& list, int x, int y) = 0;

  /// Makes r the renderer every scene draws through (null: none). r must outlive its use.
  static void install(ViewRenderer* r) { installed_ = r; }
  static ViewRenderer* installed() { return installed_; }

 private:
  inline static ViewRenderer* installed_ = nullptr;
};

}  // namespace eng
