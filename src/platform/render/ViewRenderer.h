#pragma once
/// The drawing surface as the engine sees it. The engine builds draw lists; something that owns a
/// window and a GL context draws them. The app installs that renderer at start-up; with none
/// installed (headless runs, tests) scenes are simulated and nothing is drawn.
namespace eng {

class DrawList;

/// What drawing the last frame took: filled by the render service (and the renderer's own part
/// by the installed renderer). Times are wall-clock milliseconds of the whole frame.
struct RenderCounters {
  int frames = 0;  // frames drawn so far
  int cameras = 0;
  /// Renderers drawn (sprites, lines, emitters), quads of them.
  int sprites = 0, quads = 0;
  /// Batches as built (one per run of one picture), after the atlas joined them, and as drawn
  /// (after the planner moved and joined them): the sprite draw calls.
  int batchesBuilt = 0, batchesPacked = 0, batches = 0;
  /// Masked groups drawn, and the stencil references they shared.
  int maskGroups = 0, maskRefs = 0;
  /// Every draw call of the renderer, sky, lights, bloom and composite passes included.
  int gpuDrawCalls = 0;
  int textureUploads = 0;
  long uploadedPixels = 0;
  int atlasPages = 0, atlasPictures = 0;
  /// Phases: walking the scene, sorting and making the quads, packing into the atlas, planning
  /// the batches, drawing.
  double collectMs = 0, emitMs = 0, packMs = 0, planMs = 0, drawMs = 0;
};

class ViewRenderer {
 public:
  virtual ~ViewRenderer() = default;
  /// Starts a frame; false when there is no surface to draw on now (the frame draws nothing).
  virtual bool beginFrame() = 0;
  /// Draws one view with its lower-left corner at (x, y) in surface pixels, of the list's size.
  virtual void drawView(const DrawList& list, int x, int y) = 0;
  /// Adds the renderer's own counters of the frame (draw calls, uploads) to c.
  virtual void addCounters(RenderCounters&) const {}

  /// Makes r the renderer every scene draws through (null: none). r must outlive its use.
  static void install(ViewRenderer* r) { installed_ = r; }
  static ViewRenderer* installed() { return installed_; }

 private:
  inline static ViewRenderer* installed_ = nullptr;
};

}  // namespace eng
