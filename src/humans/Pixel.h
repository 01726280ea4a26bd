#pragma once
/// Pixel: a limb's own damage picture. It keeps a private, writable copy of the limb's sprite and
/// repaints it from three same-sized layers when the limb is hit, cut, shot, burnt or healed: the
/// skin (`firstSprite`), the flesh under it (`secondSprite`) and the deep layer (`thirdSprite`,
/// bone; where it is transparent a deep wound becomes a hole). On the head it also draws the eye,
/// a small group of pixels at `targetPixel`, and makes it blink.
///
/// Pixel states are told by alpha: 255 skin, 252 (0.99) open flesh, 0 hole or outside the limb.
/// A layer whose size differs from the others is refused: the limb then shows its picture but
/// takes no paint (a picture from a file must never be read out of range).
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"

namespace eng {
class Camera;
}
class HumanController;

class Pixel : public eng::Component {
  COMPONENT(Pixel, eng::Component)
 public:
  std::shared_ptr<eng::Texture> texture;
  std::shared_ptr<eng::Sprite> firstSprite, secondSprite, thirdSprite, foolSprite;
  int pixelsPerUnit = 100;
  bool canBlink = true;
  eng::Vec2 hitPos;
  eng::Rect rec;
  std::shared_ptr<eng::Texture> tex2D;
  std::shared_ptr<eng::Texture> firstTexture2D, secondTexture2D, thirdTexture2D;
  eng::Ref<eng::GameObject> GO;
  eng::Ref<eng::Camera> mainCamera;
  /// The eyelid colour: the eye's colour while it is closed.
  eng::Color targetColor{0.93f, 0.74f, 0.59f, 1};
  /// Lower-left pixel of the eye (whole texture coordinates, bottom-left origin).
  eng::Vec2 targetPixel;
  /// Width and height of the eye in pixels; every pixel of it opens, closes and is blinded together.
  eng::Vec2 eyeSize{2, 2};
  eng::Ref<HumanController> controller;
  bool opened = true;

  Pixel() = default;
  /// A copy starts without pictures of its own: it makes them from its sprite when it starts.
  Pixel(const Pixel& o);
  void visit(eng::FieldVisitor& v) override;
  static void describe(eng::TypeInfo& t);

  void onStart();

  // ---- paint operations: world position, power, radius and thickness in texture pixels ----
  /// Contact damage and acid: bruises where weak, opens toward the deep layer where strong.
  void Hit(eng::Vec2 pos, float power, float radius, float thickness);
  /// Bullets, blades and lasers: a full-power core of radius `thickness` and a ring at a third.
  void DirectHit(eng::Vec2 pos, float power, float radius, float thickness);
  /// Blunt area damage with per-pixel noise.
  void AreaHit(eng::Vec2 pos, float power, float radius, float thickness, float noiseScale);
  /// A burn from a hot object: chars toward 40 % of the flesh and deep colours.
  void PointBurn(eng::Vec2 pos, float power, float radius, float thickness);
  /// Fire: chars random pixels over the whole limb.
  void Burn(float power);
  /// Repaints toward the skin layer inside a disc, with a flesh-coloured rim; closes holes.
  void Heal(eng::Vec2 pos, float power, float radius, float thickness);
  /// Whitens an open eye (a flash); a white eye no longer blinks.
  void Blind();
  /// The blink tick: opens a closed eye, sometimes closes an open one; a dead head's eye shuts.
  void Blink();
  /// The infected look of a flesh colour: its grey level tinted purple.
  eng::Color infectedFilter(eng::Color c) const;
  /// Uploads the working texture and shows it on the limb's sprite renderer.
  void Apply();

  /// World position to texture pixels (also stored in hitPos).
  eng::Vec2 toTexture(eng::Vec2 worldPos);
  /// True when the layers were accepted and paint operations change pixels.
  bool canPaint() const { return layersOk_; }
  /// The eye's pixels are all exactly black.
  bool eyeIsBlack() const;

 private:
  void makeWorkingTexture();
  bool eyeIs(eng::Color32 c) const;
  void setEye(eng::Color32 c);
  eng::Color flesh(int idx) const;
  bool isInfected() const;
  template <class Rule>
  void paintDisc(eng::Vec2 pos, float radius, Rule&& rule);

  std::shared_ptr<eng::Sprite> workingSprite_;
  bool layersOk_ = false;
};
