#pragma once
/// The builder's object settings: the Pictures tab (main, flesh and bone pictures of the object or
/// of the selected limb, pixels per unit, ready-made pictures, the icon), the Behaviours tab (adds
/// a Breakable and opens its page), the effect chooser and the colour pop-up that pages open, and
/// the pages that set burning, glowing and the glow picture, floating, the grab point, and a
/// human's blood and eyelid colours and blinking. Every value lands on the edited object where the
/// packer reads it, so a saved mod keeps it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "modbuilder/ImagePicker.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Record.h"
#include "platform/gui/Graphic.h"
#include "platform/gui/Slider.h"
#include "platform/gui/Toggle.h"
#include "platform/gui/InputField.h"
#include "platform/gui/UiEvent.h"
#include "platform/render/Material.h"
#include "platform/render/Sprite.h"

namespace eng {
class Camera;
class Scene;
struct TypeInfo;
}  // namespace eng
class Breakable;
class ColorPicker;
class EffectSelect;
class Head;
class Pixel;
class Properties;

namespace modbuilder {

/// Makes one page of the builder under parent for the edited object; returns its root.
using PageMaker = eng::GameObject* (*)(eng::Scene&, eng::GameObject& parent, eng::GameObject& edited);

/// The tabs of the object settings, in the form the tab holder takes.
eng::GameObject* texturesTab(eng::Scene& s, eng::GameObject& holder, eng::GameObject& edited);
eng::GameObject* behavioursTab(eng::Scene& s, eng::GameObject& holder, eng::GameObject& edited);
eng::GameObject* physicsTab(eng::Scene& s, eng::GameObject& holder, eng::GameObject& edited);

/// The settings page of a Breakable on the edited object (the Behaviours tab clones it).
eng::GameObject* breakablePage(eng::Scene& s, eng::GameObject& parent, eng::GameObject& edited);

/// The effect chooser on parent (the builder's main canvas).
EffectSelect* makeEffectSelect(eng::Scene& s, eng::GameObject& parent);
/// The colour pop-up on parent, preset to c.
ColorPicker* makeColorPicker(eng::Scene& s, eng::GameObject& parent, eng::Color c);
/// The pop-ups go onto the builder's main canvas; without one, onto the given fallback.
eng::GameObject& popupParent(eng::GameObject& fallback);

/// The size ImageScale gives an image: the sprite's size in pixels made unit length, times the
/// multiplier and the pixels per unit over 50.
eng::Vec2 imageScaleSize(const eng::Sprite& sprite, float multiplier);

/// The burst effects the chooser offers; entry 0 (null) is no effect.
std::vector<eng::Ref<eng::GameObject>> builderEffects();

/// The part the pages edit: the edited object, or, for a human whose root is the edited object,
/// its first limb (the head).
eng::GameObject* editedPart(eng::GameObject* edited);

/// The limb's damage texture takes a main picture as its skin layer and working texture.
void setSkinPicture(Pixel& px, const std::shared_ptr<eng::Sprite>& sp);

}  // namespace modbuilder

/// One ready-made picture of the Pictures tab.
struct textureAdv : eng::Record {
  std::string tag;
  std::shared_ptr<eng::Sprite> sprite;
  textureAdv() = default;
  textureAdv(std::string t, std::shared_ptr<eng::Sprite> s) : tag(std::move(t)), sprite(std::move(s)) {}
  void visit(eng::FieldVisitor& v) override {
    v("tag", tag);
    v("sprite", sprite);
  }
};

/// The Pictures tab: the main picture of the edited object (or limb) and, for a limb, its flesh
/// and bone layers.
class Textures : public eng::Component {
  COMPONENT(Textures, eng::Component)
 public:
  eng::Ref<ImagePicker> mainImagePicker, secondImagePicker, thirdImagePicker;
  /// The main picture also becomes the mod's icon.
  bool setIcon = true;
  eng::Ref<eng::GameObject> selectedObject;
  std::vector<textureAdv> textures;

  void visit(eng::FieldVisitor& v) override;
  void onStart();
  void onFrame();
  void SetMainTexture();
  void SetSecondTexture();
  void SetThirdTexture();
  /// In human mode the limb's Pixel.pixelsPerUnit becomes the value, truncated.
  void OnSliderValueChanged(float value);

 private:
  void listen(ImagePicker* p, void (Textures::*fn)());
  /// The picker's picture, unless it is the placeholder a reset put back (the object keeps its
  /// picture then).
  static std::shared_ptr<eng::Sprite> chosen(ImagePicker* p);
  Pixel* limbPixel() const;
};

/// The pixels-per-unit slider: replaces the edited object's sprite by one over the same texture
/// with the slider's value.
class SetTexturePixelsPerUnit : public eng::Component {
  COMPONENT(SetTexturePixelsPerUnit, eng::Component)
 public:
  eng::Ref<eng::Slider> slider;
  eng::Ref<eng::GameObject> selectedObject;
  /// Pickers whose next pictures take the slider's value.
  std::vector<eng::Ref<ImagePicker>> pickers;

  void visit(eng::FieldVisitor& v) override;
  void onStart();
  void Set();
};

/// A ready-made picture's button: gives the edited object's sprite renderer its sprite.
class ChangePreviewObjectSprite : public eng::Component {
  COMPONENT(ChangePreviewObjectSprite, eng::Component)
 public:
  std::shared_ptr<eng::Sprite> sprite;
  eng::Ref<Textures> textures;
  void visit(eng::FieldVisitor& v) override;
  static void describe(eng::TypeInfo& t);
  void Change();
};

/// Makes one button per ready-made picture of the tab, under its own object.
class SpawnTextureButton : public eng::Component {
  COMPONENT(SpawnTextureButton, eng::Component)
 public:
  eng::Ref<Textures> textures;
  float buttonSize = 64, spacing = 8;
  int columns = 6;
  void visit(eng::FieldVisitor& v) override;
  void onStart();
};

/// Shows its picker's picture on its image whenever the picture changes.
class IconPreview : public eng::Component {
  COMPONENT(IconPreview, eng::Component)
 public:
  eng::Ref<ImagePicker> picker;
  eng::Ref<eng::UiImage> image;
  void visit(eng::FieldVisitor& v) override;
  void onStart();
  void SetImage();
};

/// Sizes its image each frame to the sprite's size (unit length) x multiplier x ppu / 50.
class ImageScale : public eng::Component {
  COMPONENT(ImageScale, eng::Component)
 public:
  eng::Ref<ImagePicker> picker;
  eng::Ref<eng::GameObject> selectedObject;
  float multiplier = 700;
  void visit(eng::FieldVisitor& v) override;
  void onFrame();
};

// ---------------------------------------------------------------- behaviours

/// A behaviour the Behaviours tab offers: its label, its settings page, and how to add it.
struct AvailableScript {
  std::string name;
  modbuilder::PageMaker window = nullptr;
  /// The kind of behaviour to add.
  const eng::TypeInfo* script = nullptr;
};

class GetScritpsInObject : public eng::Component {
  COMPONENT(GetScritpsInObject, eng::Component)
 public:
  /// The behaviours on the edited object, by type name.
  std::vector<std::string> scriptsInObject;
  std::vector<AvailableScript> availableScriptButtons;
  eng::Ref<eng::GameObject> edited, buttonsParent, windowsParent;
  eng::Ref<eng::Text> listText;
  /// Raised after an addition.
  eng::Callbacks<> closeEvent;

  void visit(eng::FieldVisitor& v) override;
  void onStart();
  /// Lists the behaviours again and remakes the offer buttons.
  void List();
  void AddScript(int index);
  /// The entries of availableScriptButtons the object may still take.
  std::vector<int> offers() const;
};

class AddScriptButton : public eng::Component {
  COMPONENT(AddScriptButton, eng::Component)
 public:
  eng::Ref<GetScritpsInObject> owner;
  int index = 0;
  void visit(eng::FieldVisitor& v) override;
  static void describe(eng::TypeInfo& t);
  void AddScript();
};

/// The settings page of a Breakable: health, break force, paint on break, and the burst effect
/// with its colour through the effect chooser.
class BreakableScriptSettings : public eng::Component {
  COMPONENT(BreakableScriptSettings, eng::Component)
 public:
  eng::Ref<Breakable> breakable;
  eng::Ref<EffectSelect> effectSelect;
  eng::Ref<eng::Text> effectLabel;
  void visit(eng::FieldVisitor& v) override;
  static void describe(eng::TypeInfo& t);
  void onFrame();
  void onDestroy();
  /// Opens the effect chooser once; a second open while one exists does nothing.
  void OpenEffectSelect();
  void OnApply(eng::GameObject* effect, eng::Color color);
};

// ---------------------------------------------------------------- choosers

class EffectSelect : public eng::Component {
  COMPONENT(EffectSelect, eng::Component)
 public:
  /// Effect templates; entry 0 stands for no effect.
  std::vector<eng::Ref<eng::GameObject>> effects;
  int index = 0;
  eng::Color color = eng::Color::white();
  eng::Ref<eng::GameObject> thisEffect;
  float ticker = -1;
  eng::Ref<eng::GameObject> previewParent;
  eng::Ref<eng::Camera> previewCamera;
  eng::Ref<eng::Slider> slider;
  eng::Ref<eng::UiImage> previewColor;
  eng::Ref<eng::GameObject> noEffectsText;
  eng::Ref<eng::Text> effectName;
  eng::Ref<ColorPicker> colorPickerObject;
  eng::Callbacks<eng::GameObject*, eng::Color> OnApply;

  void visit(eng::FieldVisitor& v) override;
  static void describe(eng::TypeInfo& t);
  void onFrame();
  void onDestroy();
  /// The effect's position in effects, or 0 when it is not there.
  int FindEffectIndex(const eng::GameObject* effect) const;
  void NextEffect();
  void PreviousEffect();
  void ChangeCameraSize();
  void OpenColorPicker();
  void GetColor(eng::Color c);
  void Apply();
  void Close();

 private:
  void dropEffect();
};

/// The colour pop-up: grows in over lerpTime of real time, reads the colour from its control,
/// hands it on when applied, and shrinks away when closed.
class ColorPicker : public eng::Component {
  COMPONENT(ColorPicker, eng::Component)
 public:
  eng::Color color = eng::Color::white();
  float lerpTime = 0.3f;
  eng::Vec3 startScale{0, 0, 1}, targetScale{2.8f, 2.8f, 1};
  double timeStartedLerping = 0;
  bool isClosing = false;
  eng::Ref<eng::UiImage> image;
  /// The control's material; its "_Color1" is the colour picked.
  std::shared_ptr<eng::Material> colorMaterial;
  /// The control's red, green and blue sliders.
  eng::Ref<eng::Slider> red, green, blue;
  eng::Callbacks<eng::Color> onApply;

  void visit(eng::FieldVisitor& v) override;
  static void describe(eng::TypeInfo& t);
  void onCreate();
  void onFrame();
  /// Presets the control.
  void SetColor(eng::Color c);
  void Apply();
  void Close();
  /// The control's colour now.
  eng::Color picked() const;

 private:
  bool closed_ = false;
};

// ---------------------------------------------------------------- physical settings pages

/// Switch for the edited object's canBurn.
class CanBurn : public eng::Component {
  COMPONENT(CanBurn, eng::Component)
 public:
  eng::Ref<eng::Toggle> toggle;
  eng::Ref<eng::GameObject> edited;
  void visit(eng::FieldVisitor& v) override;
  void onStart();
  void Set(bool on);
};

/// Switch for canGlow and the glow picture (meltMap).
class AddGlowSettings : public eng::Component {
  COMPONENT(AddGlowSettings, eng::Component)
 public:
  eng::Ref<eng::Toggle> toggle;
  eng::Ref<ImagePicker> picker;
  eng::Ref<eng::GameObject> edited;
  void visit(eng::FieldVisitor& v) override;
  void onStart();
  void Set(bool on);
  void SetMap(const std::shared_ptr<eng::Sprite>& sp);
};

/// Switch for floating: on while the object is on layer 8; switching sets layer 8 or 0.
class CanFloat : public eng::Component {
  COMPONENT(CanFloat, eng::Component)
 public:
  eng::Ref<eng::Toggle> toggle;
  eng::Ref<eng::GameObject> edited;
  void visit(eng::FieldVisitor& v) override;
  void onStart();
  void Set(bool on);
};

/// The grab point editor: whether a human can take the item, a marker dragged on the stage and
/// the X and Y fields (the grab point in the item's local space).
class CanBeTakenSettings : public eng::Component {
  COMPONENT(CanBeTakenSettings, eng::Component)
 public:
  eng::Ref<eng::Toggle> toggle;
  eng::Ref<eng::InputField> xField, yField;
  eng::Ref<eng::GameObject> edited, marker;
  void visit(eng::FieldVisitor& v) override;
  static void describe(eng::TypeInfo& t);
  void onStart();
  void onFrame();
  void onDestroy();
  /// The switch handler.
  void OnToggle(bool on);
  /// The marker was dragged to a world point: the grab point follows and the fields show it.
  void MarkerMoved(eng::Vec2 world);
  /// Places the grab point from the fields (both non-empty).
  void PlaceFromFields();

 private:
  void createMarker();
  Properties* props() const;
  bool dragging_ = false;
  bool cameraWasDraggable_ = false;
};

/// Blinking and the eyelid colour of the edited human's head.
class BlinkScript : public eng::Component {
  COMPONENT(BlinkScript, eng::Component)
 public:
  eng::Ref<eng::Toggle> toggle;
  eng::Ref<Pixel> pixel;
  eng::Ref<eng::UiImage> swatch;
  eng::Ref<ColorPicker> opened;
  void visit(eng::FieldVisitor& v) override;
  static void describe(eng::TypeInfo& t);
  void onStart();
  void onFrame();
  void OnToggleChanged();
  void OpenColorPicker();
};

/// The blood colour of the edited human.
class SetHumanBloodColor : public eng::Component {
  COMPONENT(SetHumanBloodColor, eng::Component)
 public:
  eng::Ref<Head> head;
  eng::Ref<eng::UiImage> swatch;
  eng::Ref<ColorPicker> opened;
  void visit(eng::FieldVisitor& v) override;
  static void describe(eng::TypeInfo& t);
  void onStart();
  void onFrame();
  void OpenColorPicker();
};
