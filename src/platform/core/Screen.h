#pragma once
/// Size of the screen in pixels: the window's drawable size, or a fixed size when headless.
namespace eng {

class Screen {
 public:
  static int width() { return s().w; }
  static int height() { return s().h; }
  /// Set by the window (or by tests that want another size).
  static void setSize(int w, int h) {
    s().w = w > 0 ? w : 1;
    s().h = h > 0 ? h : 1;
  }
  /// Dots per inch, for touch-friendly sizes.
  static float dpi() { return s().dpi; }
  static void setDpi(float d) { s().dpi = d; }

 private:
  struct State {
    int w = 1280, h = 720;
    float dpi = 96;
  };
  static State& s() {
    static State st;
    return st;
  }
};

}  // namespace eng
