/*
 * Builds the controls of the settings tabs and runs the choice of a picture from the gallery. The
 * builders place their controls from the parent's top left corner, so y offsets go negative
 * downwards. A picker row ties together an ImagePicker that holds the picture, an IconPreview that
 * mirrors it, and a button that opens the gallery popup; a press in the popup hands a file path
 * back to the picker. Interface images take sprites by name, so shownName registers a sprite
 * before it is shown.
 */
#include "modbuilder/ObjectSettingsUi.h"

#include "modbuilder/ModMenuGlobalSettings.h"
#include "modbuilder/ObjectSettings.h"
#include "modbuilder/PictureGallery.h"
#include "spawn/SpawnUi.h"

using eng::GameObject;
using eng::Vec2;
using namespace spawn::ui;

namespace modbuilder::settings_ui {

GameObject& tabRoot(eng::Scene& s, GameObject& holder, const std::string& name, const std::string& title, Vec2 size) {
  GameObject& root = makeRect(s, holder, name, {0, 1}, {0, 1}, {0, 0}, size);
  panel(root, kPanel, 14);
  caption(s, root, title, {16, -8}, {420, 34}, 22).color = kAccent;
  return root;
}

eng::Text& caption(eng::Scene& s, GameObject& parent, const std::string& text, Vec2 pos, Vec2 size, float font) {
  GameObject& o = makeRect(s, parent, "Caption", {0, 1}, {0, 1}, pos, size);
  eng::Text& t = label(o, text, font, kTextDim, eng::TextAnchor::MiddleLeft);
  // Text must not catch touches meant for the controls around or under it.
  t.raycastTarget = false;
  return t;
}

eng::Toggle& toggle(eng::Scene& s, GameObject& parent, const std::string& name, const std::string& text, Vec2 pos,
                    bool on) {
  GameObject& o = makeRect(s, parent, name, {0, 1}, {0, 1}, pos, {34, 34});
  auto* t = o.addComponent<eng::Toggle>();
  t->setIsOnWithoutNotify(on);
  // The caption is a sibling of the switch, not its child, so hiding or destroying the switch
  // alone leaves the text behind. The offset of 44 is the 34 wide box plus a gap of 10.
  caption(s, parent, text, {pos.x + 44, pos.y}, {260, 34}, 18).color = kText;
  return *t;
}

eng::Slider& slider(eng::Scene& s, GameObject& parent, const std::string& name, Vec2 pos, Vec2 size, float min,
                    float max, float value, bool whole) {
  GameObject& o = makeRect(s, parent, name, {0, 1}, {0, 1}, pos, size);
  auto* sl = o.addComponent<eng::Slider>();
  // Range and whole-number mode go in before the value, so the value is not set against the
  // slider's default range. No listener hears of this first value.
  sl->minValue = min;
  sl->maxValue = max;
  sl->wholeNumbers = whole;
  sl->setValueWithoutNotify(value);
  return *sl;
}

eng::InputField& numberField(eng::Scene& s, GameObject& parent, const std::string& name, Vec2 pos, Vec2 size) {
  GameObject& o = makeRect(s, parent, name, {0, 1}, {0, 1}, pos, size);
  auto* f = o.addComponent<eng::InputField>();
  f->fontSize = 19;
  f->characterLimit = 12;
  return *f;
}

eng::UiImage& swatch(eng::Scene& s, GameObject& parent, const std::string& name, Vec2 pos, Vec2 size, eng::Color c) {
  GameObject& o = makeRect(s, parent, name, {0, 1}, {0, 1}, pos, size);
  eng::UiImage& img = panel(o, c, 6);
  img.raycastTarget = false;
  return img;
}

// May change the sprite: one without a name receives "builder-picture-1", "builder-picture-2" and
// so on, from a counter that runs for the whole program. A name already registered is not added
// again, so repeated calls for a shown sprite cost only a lookup.
std::string shownName(const std::shared_ptr<eng::Sprite>& sp) {
  if (!sp) return {};
  if (sp->name.empty() || !eng::Sprites::has(sp->name)) {
    static int serial = 0;
    if (sp->name.empty()) sp->name = "builder-picture-" + std::to_string(++serial);
    eng::Sprites::add(sp->name, sp);
  }
  return sp->name;
}

namespace {

/// The game's own gallery for one picker: a list of the PNG files that closes on a choice.
void openGallery(eng::Scene& s, ImagePicker& picker) {
  GameObject& canvas = popupParent(picker.gameObject());
  // A popup left open is removed first, so pressing "Choose" on another row replaces the list
  // instead of stacking a second one.
  for (auto& ch : canvas.children())
    if (ch->name == "GalleryPopup") s.destroy(ch.get());
  GameObject& pop = makeRect(s, canvas, "GalleryPopup", {0.5f, 0.5f}, {0.5f, 0.5f}, {120, 0}, {520, 560});
  panel(pop, kPanel, 16);
  caption(s, pop, "Choose a picture (PNG, at most 1024 x 1024)", {16, -10}, {440, 34}, 19).color = kAccent;
  auto& close = textButton(s, pop, "GalleryClose", "X", {1, 1}, {1, 1}, {-10, -10}, {40, 40}, kDanger, 20);
  close.onClick.addListener([p = eng::Ref<GameObject>(&pop)] {
    if (GameObject* o = p.get()) o->scene().destroy(o);
  });
  auto pictures = listGallery();
  if (pictures.empty())
    caption(s, pop, "No pictures found in the Pictures and Download folders", {16, -60}, {480, 34}, 18);
  float y = -60;
  int shown = 0;
  for (const GalleryPicture& p : pictures) {
    // Eleven buttons fill the popup: the last starts at -60 - 10 * 44 = -500 and ends at -540,
    // within the height of 560. Further pictures are not listed.
    if (shown++ >= 11) break;
    auto& b = textButton(s, pop, "GalleryPicture" + std::to_string(shown), p.folder + ": " + p.name, {0, 1}, {0, 1},
                         {16, y}, {488, 40}, kTile, 17);
    // The path is copied because the list of pictures ends with this function. The popup closes
    // only if the picker accepts the file; after a refusal it stays open for another choice.
    b.onClick.addListener([pk = eng::Ref<ImagePicker>(&picker), pp = eng::Ref<GameObject>(&pop), path = p.path] {
      ImagePicker* x = pk.get();
      if (x && x->choose(path))
        if (GameObject* o = pp.get()) o->scene().destroy(o);
    });
    y -= 44;
  }
}

}  // namespace

ImagePicker& pickerRow(eng::Scene& s, GameObject& parent, const std::string& name, const std::string& title, Vec2 pos,
                       std::shared_ptr<eng::Sprite> start) {
  GameObject& row = makeRect(s, parent, name, {0, 1}, {0, 1}, pos, {428, 76});
  caption(s, row, title, {0, -20}, {110, 34}, 18);
  auto* picker = row.addComponent<ImagePicker>();
  // Set directly, with no change event; IconPreview shows it when it starts.
  picker->localSprite = std::move(start);
  GameObject& frame = makeRect(s, row, "Frame", {0, 1}, {0, 1}, {112, 0}, {76, 76});
  panel(frame, kTile, 8).raycastTarget = false;
  GameObject& img = makeRect(s, frame, "Preview", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {68, 68});
  auto* image = img.addComponent<eng::UiImage>();
  image->preserveAspect = true;
  image->raycastTarget = false;
  image->color = eng::Color{1, 1, 1, 1};
  auto* preview = row.addComponent<IconPreview>();
  preview->picker = picker;
  preview->image = image;
  auto& choose = textButton(s, row, name + "Choose", "Choose", {0, 1}, {0, 1}, {200, -18}, {110, 40}, kAccentDim, 18);
  choose.onClick.addListener([pk = eng::Ref<ImagePicker>(picker)] {
    if (ImagePicker* p = pk.get()) openGallery(p->scene(), *p);
  });
  return *picker;
}

}  // namespace modbuilder::settings_ui
