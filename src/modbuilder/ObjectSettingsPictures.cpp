// The Pictures tab: the main picture of the edited object or limb (with the icon), a limb's flesh
// and bone layers, pixels per unit, and the ready-made pictures.
#include <cmath>

#include "humans/Pixel.h"
#include "modbuilder/ModMenuGlobalSettings.h"
#include "modbuilder/ObjectSettings.h"
#include "modbuilder/ObjectSettingsUi.h"
#include "modbuilder/OpenBuilderPrefab.h"
#include "platform/core/Scene.h"
#include "platform/gui/RectTransform.h"
#include "platform/render/SpriteRenderer.h"
#include "spawn/SpawnUi.h"

using eng::GameObject;
using eng::Vec2;
using namespace modbuilder::settings_ui;

REGISTER_COMPONENT(Textures)
REGISTER_COMPONENT(SetTexturePixelsPerUnit)
REGISTER_COMPONENT(ChangePreviewObjectSprite)
REGISTER_COMPONENT(SpawnTextureButton)
REGISTER_COMPONENT(IconPreview)
REGISTER_COMPONENT(ImageScale)

namespace modbuilder {

// Only the picture's proportions come from its pixels: width and height are divided by the
// diagonal, so the result's diagonal is multiplier * pixelsPerUnit / 50, whatever the resolution.
// A 30 x 40 picture at 100 pixels per unit with a multiplier of 35 has a diagonal of 50, so it
// becomes (0.6, 0.8) * 35 * 100 / 50 = (42, 56).
Vec2 imageScaleSize(const eng::Sprite& sprite, float multiplier) {
  Vec2 px{sprite.rect.w, sprite.rect.h};
  float len = std::sqrt(px.x * px.x + px.y * px.y);
  // Written as a negated test so that NaN is turned away along with zero; an empty picture gives a
  // zero size instead of a division by zero.
  if (!(len > 0)) return {0, 0};
  return px * (1 / len) * multiplier * sprite.pixelsPerUnit / 50.f;
}

// Sprite and texture are set as a pair, so the two can't name different pictures; a null sprite
// clears both.
void setSkinPicture(Pixel& px, const std::shared_ptr<eng::Sprite>& sp) {
  px.firstSprite = sp;
  px.texture = sp ? sp->texture : nullptr;
  // The limb on the stage holds still: a blink would put its old working picture back on it.
  px.cancelInvokes();
}

// In object mode 1 an object without a Pixel of its own stands for its first child that has one.
// The result is null only for a null argument, which texturesTab relies on when it dereferences
// it.
GameObject* editedPart(GameObject* edited) {
  if (!edited || ModMenuGlobalSettings::objectMode != 1 || edited->getComponent<Pixel>()) return edited;
  Pixel* first = edited->getComponentInChildren<Pixel>(true);
  return first ? &first->gameObject() : edited;
}

// Without a main canvas the popup goes under the topmost ancestor of the fallback, so there is a
// parent to return in either case.
GameObject& popupParent(GameObject& fallback) {
  if (GameObject* c = ModMenuGlobalSettings::mainCanvas.get()) return *c;
  GameObject* top = &fallback;
  while (top->parent()) top = top->parent();
  return *top;
}

}  // namespace modbuilder

namespace {

// Null passes straight through, so callers check one pointer for both a missing object and a
// missing renderer.
eng::SpriteRenderer* rendererOf(GameObject* o) { return o ? o->getComponent<eng::SpriteRenderer>() : nullptr; }

/// The ready-made pictures: pictures of the game's own props, by what they are made of.
std::vector<textureAdv> readyMadePictures() {
  std::vector<textureAdv> out;
  // Each pair is a material label and the name of a registered sprite. Labels may repeat, names
  // are what is looked up.
  const char* list[][2] = {{"Wood", "crate"},      {"Wood", "plank"},       {"Metal", "metalbox"},
                           {"Metal", "metalbarrel"}, {"Stone", "brick"},     {"Stone", "concreteblock"},
                           {"Glass", "glasspane"},  {"Ice", "iceblock"},     {"Rubber", "tyre"},
                           {"Rubber", "ball"},      {"Wood", "barrel"},      {"Paper", "book"}};
  // A name that isn't registered is left out, so the list can be shorter than the table and
  // callers must not count on fixed places in it.
  for (auto& e : list)
    if (eng::Sprites::has(e[1]))
      if (auto sp = eng::Sprites::get(e[1])) out.emplace_back(e[0], sp);
  return out;
}

}  // namespace

// ---------------------------------------------------------------- Textures

void Textures::visit(eng::FieldVisitor& v) {
  Super::visit(v);
  v("mainImagePicker", mainImagePicker);
  v("secondImagePicker", secondImagePicker);
  v("thirdImagePicker", thirdImagePicker);
  v("setIcon", setIcon);
  v("selectedObject", selectedObject);
  v("textures", textures);
}

// The callback outlives this call, so it holds a Ref and checks it each time instead of keeping a
// bare pointer to the tab. It ignores the sprite it is handed: the handler reads the picker's
// current picture through chosen().
void Textures::listen(ImagePicker* p, void (Textures::*fn)()) {
  if (!p) return;
  p->OnImageChange.push_back([self = eng::Ref<Textures>(this), fn](const std::shared_ptr<eng::Sprite>&) {
    if (Textures* t = self.get()) (t->*fn)();
  });
}

void Textures::onStart() {
  listen(mainImagePicker.get(), &Textures::SetMainTexture);
  // The mode is read once here, so the flesh and bone pickers are connected only if the tab starts
  // in mode 1.
  if (ModMenuGlobalSettings::objectMode == 1) {
    listen(secondImagePicker.get(), &Textures::SetSecondTexture);
    listen(thirdImagePicker.get(), &Textures::SetThirdTexture);
  }
}

// Runs every frame so that a limb picked while the tab is open becomes the target of the next
// change. If the holder has no object, the previous target is kept.
void Textures::onFrame() {
  // The tab works on the holder's edited object.
  if (GameObject* p = gameObject().parent())
    if (auto* holder = p->getComponent<OpenBuilderPrefab>())
      if (GameObject* s = modbuilder::editedPart(holder->selectedObject.get())) selectedObject = s;
}

// Null means "nothing picked": no picker, no picture, or still the placeholder. The setters then
// leave the object alone, so a placeholder is not written onto it.
std::shared_ptr<eng::Sprite> Textures::chosen(ImagePicker* p) {
  if (!p || !p->localSprite || p->localSprite == p->placeHolderSprite) return nullptr;
  return p->localSprite;
}

// Null outside mode 1 even if the object has a Pixel, which keeps the limb-only writes below out
// of plain object editing.
Pixel* Textures::limbPixel() const {
  GameObject* o = selectedObject.get();
  return o && ModMenuGlobalSettings::objectMode == 1 ? o->getComponent<Pixel>() : nullptr;
}

void Textures::SetMainTexture() {
  auto sp = chosen(mainImagePicker.get());
  if (!sp) return;
  if (auto* sr = rendererOf(selectedObject.get())) sr->sprite = sp;
  // The switch counts at the moment of the pick: turning it on later does not make the present
  // picture the icon until a picture is picked again.
  if (setIcon) ModMenuGlobalSettings::iconSprite = sp;
  // A limb also keeps its skin in its Pixel, so the renderer alone is not enough.
  if (Pixel* px = limbPixel()) modbuilder::setSkinPicture(*px, sp);
}

// The layer is stored in the limb's Pixel only; the renderer goes on showing the skin.
void Textures::SetSecondTexture() {
  auto sp = chosen(secondImagePicker.get());
  if (Pixel* px = limbPixel(); px && sp) px->secondSprite = sp;
}

void Textures::SetThirdTexture() {
  auto sp = chosen(thirdImagePicker.get());
  if (Pixel* px = limbPixel(); px && sp) px->thirdSprite = sp;
}

// The fraction is cut off, so 99.7 is stored as 99. Infinity and NaN are refused first because
// converting them to int is undefined.
void Textures::OnSliderValueChanged(float value) {
  if (Pixel* px = limbPixel(); px && std::isfinite(value)) px->pixelsPerUnit = int(value);
}

// ---------------------------------------------------------------- pixels per unit

void SetTexturePixelsPerUnit::visit(eng::FieldVisitor& v) {
  Super::visit(v);
  v("slider", slider);
  v("selectedObject", selectedObject);
}

// The slider takes the picture's own value without notifying, otherwise opening the tab would run
// the change listener and rebuild the sprite. With no picture it keeps the value it was built
// with, and the pickers receive whichever value results.
void SetTexturePixelsPerUnit::onStart() {
  eng::SpriteRenderer* sr = rendererOf(selectedObject.get());
  if (eng::Slider* s = slider.get(); s && sr && sr->sprite) s->setValueWithoutNotify(sr->sprite->pixelsPerUnit);
  if (eng::Slider* s = slider.get())
    for (auto& p : pickers)
      if (ImagePicker* x = p.get()) x->pixelsPerUnit = s->value();
}

void SetTexturePixelsPerUnit::Set() {
  eng::Slider* s = slider.get();
  if (!s || !(s->value() > 0)) return;
  // The pickers are updated before the renderer is checked, so they get the new value even when
  // the object has no picture yet.
  for (auto& p : pickers)
    if (ImagePicker* x = p.get()) x->pixelsPerUnit = s->value();
  eng::SpriteRenderer* sr = rendererOf(selectedObject.get());
  if (!sr || !sr->sprite || !sr->sprite->texture) return;
  // A new sprite over the same texture replaces the old one, so other holders of the old sprite
  // see no change. The empty rectangle covers the whole picture and the pivot is its centre. A
  // picture 100 pixels wide is 2 units wide at 50 pixels per unit and 0.25 at 400.
  sr->sprite = eng::Sprite::create(sr->sprite->texture, {}, {0.5f, 0.5f}, s->value(), sr->sprite->name);
}

// ---------------------------------------------------------------- ready-made pictures

void ChangePreviewObjectSprite::visit(eng::FieldVisitor& v) {
  Super::visit(v);
  v("sprite", sprite);
  v("textures", textures);
}

// SpawnTextureButton calls this by the text "Change", so the two names must stay the same.
void ChangePreviewObjectSprite::describe(eng::TypeInfo& t) { t.message("Change", &ChangePreviewObjectSprite::Change); }

// The target is read from the tab at the press, not when the button was made, so the button
// follows a change of limb.
void ChangePreviewObjectSprite::Change() {
  Textures* t = textures.get();
  if (!t || !sprite) return;
  if (auto* sr = rendererOf(t->selectedObject.get())) sr->sprite = sprite;
}

void SpawnTextureButton::visit(eng::FieldVisitor& v) {
  Super::visit(v);
  v("textures", textures);
  v("buttonSize", buttonSize);
  v("spacing", spacing);
  v("columns", columns);
}

// Needs textures and the tab's list filled in before it runs; the grid is built once and does not
// follow later changes to the list.
void SpawnTextureButton::onStart() {
  Textures* t = textures.get();
  if (!t) return;
  int i = 0;
  for (const textureAdv& e : t->textures) {
    // A skipped entry does not advance i, so it leaves no gap in the grid.
    if (!e.sprite) continue;
    // Places fill row by row: with 6 columns the ninth picture (i = 8) lands in column 2, row 1.
    // Zero or fewer columns puts everything in one row and avoids dividing by zero.
    int col = columns > 0 ? i % columns : i, row = columns > 0 ? i / columns : 0;
    Vec2 pos{float(col) * (buttonSize + spacing), -float(row) * (buttonSize + spacing)};
    auto& b = spawn::ui::textButton(scene(), gameObject(), "ReadyPicture" + std::to_string(i), "", {0, 1}, {0, 1}, pos,
                                    {buttonSize, buttonSize}, spawn::ui::kTile, 12);
    GameObject& img = spawn::ui::makeRect(scene(), b.gameObject(), "Picture", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                                          {buttonSize - 10, buttonSize - 10});
    auto* image = img.addComponent<eng::UiImage>();
    image->sprite = shownName(e.sprite);
    image->preserveAspect = true;
    // The picture lies on top of the button and would otherwise catch the press meant for it.
    image->raycastTarget = false;
    auto* change = b.gameObject().addComponent<ChangePreviewObjectSprite>();
    change->sprite = e.sprite;
    change->textures = t;
    // The call goes by message name to the button's own object, where the
    // ChangePreviewObjectSprite was just added.
    b.onClick.persistent.push_back(eng::PersistentCall{&b.gameObject(), "Change", {}});
    ++i;
  }
}

// ---------------------------------------------------------------- previews

void IconPreview::visit(eng::FieldVisitor& v) {
  Super::visit(v);
  v("picker", picker);
  v("image", image);
}

void IconPreview::onStart() {
  if (ImagePicker* p = picker.get())
    p->OnImageChange.push_back([self = eng::Ref<IconPreview>(this)](const std::shared_ptr<eng::Sprite>&) {
      if (IconPreview* x = self.get()) x->SetImage();
    });
  // The picker's starting picture was set without a change event, so it has to be shown once by
  // hand.
  SetImage();
}

void IconPreview::SetImage() {
  ImagePicker* p = picker.get();
  eng::UiImage* img = image.get();
  if (!p || !img) return;
  img->sprite = shownName(p->localSprite);
  // Without a picture the frame stays empty rather than showing a plain rectangle.
  img->color.a = p->localSprite ? 1.f : 0.f;
}

void ImageScale::visit(eng::FieldVisitor& v) {
  Super::visit(v);
  v("picker", picker);
  v("selectedObject", selectedObject);
  v("multiplier", multiplier);
}

// Polled every frame, so a new picture or pixels per unit shows without any event. The object's
// own picture comes first, the picker's is the substitute; with neither, the last size and picture
// stay.
void ImageScale::onFrame() {
  std::shared_ptr<eng::Sprite> sp;
  if (auto* sr = rendererOf(selectedObject.get())) sp = sr->sprite;
  if (!sp)
    if (ImagePicker* p = picker.get()) sp = p->localSprite;
  if (!sp) return;
  eng::rectOf(gameObject()).setSizeDelta(modbuilder::imageScaleSize(*sp, multiplier));
  if (auto* img = gameObject().getComponent<eng::UiImage>()) img->sprite = shownName(sp);
}

// ---------------------------------------------------------------- the tab

namespace modbuilder {

GameObject* texturesTab(eng::Scene& s, GameObject& holder, GameObject& editedObject) {
  // The dereference holds because editedPart returns null only for null.
  GameObject& edited = *editedPart(&editedObject);
  bool human = ModMenuGlobalSettings::objectMode == 1;
  GameObject& root = tabRoot(s, holder, "PicturesTab", human ? "Pictures of " + edited.name : "Pictures", {460, 640});
  auto* tab = root.addComponent<Textures>();
  tab->selectedObject = &edited;
  // SpawnTextureButton::onStart reads this list, so it must be filled before that runs.
  tab->textures = readyMadePictures();
  std::shared_ptr<eng::Sprite> current;
  if (auto* sr = rendererOf(&edited)) current = sr->sprite;
  ImagePicker& main = pickerRow(s, root, "MainPicture", human ? "Skin" : "Picture", {16, -48}, current);
  tab->mainImagePicker = &main;
  eng::Toggle& icon = toggle(s, root, "SetIcon", "Use as icon", {322, -68}, tab->setIcon);
  icon.onValueChanged.addListener([t = eng::Ref<Textures>(tab)](bool on) {
    if (Textures* x = t.get()) x->setIcon = on;
  });
  // y runs down the tab as a negative offset from its top. Flesh and bone sit at -132 and -216 and
  // leave y at -300; the single caption of the other branch leaves it at -168.
  float y = -132;
  std::vector<eng::Ref<ImagePicker>> pickers{&main};
  if (human) {
    Pixel* px = edited.getComponent<Pixel>();
    ImagePicker& second = pickerRow(s, root, "SecondPicture", "Flesh", {16, y}, px ? px->secondSprite : nullptr);
    ImagePicker& third = pickerRow(s, root, "ThirdPicture", "Bone", {16, y - 84}, px ? px->thirdSprite : nullptr);
    tab->secondImagePicker = &second;
    tab->thirdImagePicker = &third;
    pickers.emplace_back(&second);
    pickers.emplace_back(&third);
    y -= 168;
  } else {
    caption(s, root, "Flesh and bone pictures belong to the limbs of a human.", {16, y}, {430, 30}, 15);
    y -= 36;
  }
  // An object without a picture starts at 100, the same value loadGalleryPicture falls back to.
  float ppu = current ? current->pixelsPerUnit : 100;
  caption(s, root, "Pixels per unit", {16, y}, {150, 34});
  eng::Slider& slider = settings_ui::slider(s, root, "PixelsPerUnit", {170, y - 4}, {200, 30}, 10, 400, ppu, true);
  eng::Text& value = caption(s, root, std::to_string(int(ppu)), {380, y}, {70, 34});
  auto* setter = root.addComponent<SetTexturePixelsPerUnit>();
  setter->slider = &slider;
  setter->selectedObject = &edited;
  setter->pickers = pickers;
  // One slider move does three things in order: rebuilds the renderer's sprite and updates the
  // pickers, stores the value in the limb, then rewrites the number. Each target is held by a Ref
  // and skipped if it is gone.
  slider.onValueChanged.addListener([st = eng::Ref<SetTexturePixelsPerUnit>(setter), t = eng::Ref<Textures>(tab),
                                     txt = eng::Ref<eng::Text>(&value)](float v) {
    if (auto* x = st.get()) x->Set();
    if (auto* x = t.get()) x->OnSliderValueChanged(v);
    if (auto* x = txt.get()) x->text = std::to_string(int(v));
  });
  y -= 44;
  caption(s, root, "Ready-made pictures", {16, y}, {300, 30});
  GameObject& grid = spawn::ui::makeRect(s, root, "ReadyPictures", {0, 1}, {0, 1}, {16, y - 36}, {428, 140});
  auto* spawner = grid.addComponent<SpawnTextureButton>();
  spawner->textures = tab;
  // Leaves 36 for the caption, two rows of 72 and a gap of 8, 188 in all. For a human that takes y
  // from -344 to -532, so the preview still begins inside the 640 high tab.
  y -= 36 + 2 * 72 + 8;
  caption(s, root, "As drawn", {16, y}, {120, 30});
  // The 60 x 60 is only a starting size; ImageScale overwrites it as soon as there is a picture.
  GameObject& shown = spawn::ui::makeRect(s, root, "ScaledPreview", {0, 1}, {0, 1}, {140, y}, {60, 60});
  auto* scaled = shown.addComponent<eng::UiImage>();
  scaled->preserveAspect = true;
  scaled->raycastTarget = false;
  auto* scale = shown.addComponent<ImageScale>();
  scale->selectedObject = &edited;
  scale->picker = &main;
  // At 100 pixels per unit this gives the preview a diagonal of 35 * 100 / 50 = 70.
  scale->multiplier = 35;
  return &root;
}

}  // namespace modbuilder
