#pragma once
/// The drawing of one camera as plain data: world-space vertices and batches of triangles that
/// share one drawing state (textures, shader, blending, stencil). Built headless from the scene;
/// the GL renderer and the CPU rasteriser both draw it, so the batch count is the draw-call count.
/// Built, it has a batch per run of one picture; TextureAtlas::pack then moves small pictures into
/// shared pages and joins the runs, which is how the game draws it.
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"

namespace eng {

class Scene;
class Component;

/// One corner. What fx and ex hold depends on the shader:
///   World:    fx = (_Intensivity, _FreezeScale, _BurnScale, _RandomSeed)
///   Additive: fx = (_Speed, _Intensivity, 0, 0)
///   all:      ex = (scroll x, scroll y, _AppearScale, wrap) ; rect = sprite rectangle in uv (x, y, w, h)
/// With wrap > 0.5 (u, v) are coordinates inside the sprite (1 = one sprite) and repeat.
/// atlas = (x, y, w, h): the picture's place in an atlas page in texels (w = 0: its own texture);
/// uv stay the picture's own, the texel is found on a w x h picture and fetched at (x, y) + texel.
struct DrawVertex {
  float x = 0, y = 0, u = 0, v = 0;
  Color32 color{255, 255, 255, 255};
  float fx[4] = {0, 0, 0, 0};
  float ex[4] = {0, 0, 1, 0};
  float rect[4] = {0, 0, 1, 1};
  float atlas[4] = {0, 0, 0, 0};
};

enum class BlendMode : uint8_t { Alpha, Additive };
enum class StencilOp : uint8_t { Off, Write, Inside, Outside };

struct DrawState {
  /// null draws plain white.
  const Texture* texture = nullptr;
  /// The glow map of World materials (null: everywhere).
  const Texture* aux = nullptr;
  ShaderKind shader = ShaderKind::Sprite;
  BlendMode blend = BlendMode::Alpha;
  StencilOp stencil = StencilOp::Off;
  uint8_t stencilRef = 0;
  /// Mask writes keep pixels with alpha above this.
  float alphaCutoff = 0;
  bool operator==(const DrawState&) const = default;
};

struct DrawBatch {
  DrawState state;
  /// Clear the stencil to 0 before drawing this batch (mask references ran out).
  bool clearStencil = false;
  uint32_t firstIndex = 0, indexCount = 0;
};

struct LightItem {
  Vec2 position;
  Color color;  // colour x intensity
  float radius = 1, innerRadius = 0;
};

class DrawList {
 public:
  static constexpr size_t npos = std::numeric_limits<size_t>::max();

  std::vector<DrawVertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<DrawBatch> batches;
  /// Batches from this one on are the "UI" layer: drawn after lighting and post effects.
  size_t uiBatch = npos;
  /// Renderers in the order they were drawn (each once).
  std::vector<const Component*> drawOrder;

  // ---- the view ----
  Affine2 worldToClip;
  Rect worldView;
  int targetWidth = 1, targetHeight = 1;
  CameraClear clearMode = CameraClear::Sky;
  Color background;
  /// Lit when the scene has any light: ambient (the global light) plus the point lights.
  bool lit = false;
  Color ambient = Color::white();
  std::vector<LightItem> lights;
  float bloom = 0, vignette = 0;
  /// Scaled seconds, for animated shaders.
  float time = 0;

  /// Draw calls this list takes: one per batch.
  int drawCalls() const { return int(batches.size()); }
  /// End of the lit world part (the first UI batch, or all).
  size_t worldBatchEnd() const { return uiBatch == npos ? batches.size() : uiBatch; }
  /// Empties the list for another build.
  void clear();

  /// Starts (or continues, when the state is the same) a batch.
  void setState(const DrawState& s, bool clearStencil = false);
  /// Adds a quad of 4 corners in order around it to the current batch.
  void quad(const DrawVertex& a, const DrawVertex& b, const DrawVertex& c, const DrawVertex& d);
  /// Marks that what follows belongs to the UI layer.
  void beginUi() {
    if (uiBatch == npos) uiBatch = batches.size();
    forceNew_ = true;
  }

 private:
  DrawState pending_;
  bool pendingSet_ = false, pendingClear_ = false, forceNew_ = false;
};

class RenderModel {
 public:
  /// Fills out with what cam sees of the scene on a target of w x h pixels: the registered
  /// renderers (DrawRegistry) of the active objects on the camera's layers, sorted by sorting group, layer, order, depth and tree
  /// order, culled to the view, batched by drawing state; plus lights and post effects.
  static void build(const Scene& scene, const Camera& cam, int w, int h, DrawList& out);
  /// The same, adding the time of its two phases (scene walk, sort and quads) in ms.
  static void build(const Scene& scene, const Camera& cam, int w, int h, DrawList& out, double& collectMs,
                    double& emitMs);
  /// The same list found by walking every object of the scene instead of from its registered
  /// drawables (DrawRegistry): what the registry must match, and the cost it saves.
  static void buildByWalk(const Scene& scene, const Camera& cam, int w, int h, DrawList& out);
};

}  // namespace eng
