/*
 * Runs the mod builder's settings pages in the full builder scene. Tests open an edit from a
 * template, or build one pop-up on its own, then work its buttons, toggles, sliders and pickers
 * and read the effect back. Results are looked for in the components of the edited object, in the
 * static ModMenuGlobalSettings and in the record ModPacker makes. The effect chooser and the
 * colour picker hand their choice on when Apply is called. Frames are run between steps, since
 * playing an effect, scaling a pop-up and following a touch take place as the engine advances.
 */
#include <gtest/gtest.h>

#include "modbuilder/BuilderFixture.h"
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>

#include "humans/Head.h"
#include "humans/Pixel.h"
#include "modbuilder/ModBuilderScene.h"
#include "modbuilder/ModMenuGlobalSettings.h"
#include "modbuilder/ObjectSettings.h"
#include "modbuilder/OpenBuilderPrefab.h"
#include "mods/ModPacker.h"
#include "platform/assets/Templates.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/gui/Selectable.h"
#include "platform/input/Input.h"
#include "platform/io/DataFolder.h"
#include "platform/io/Files.h"
#include "platform/io/Json.h"
#include "platform/io/Png.h"
#include "platform/physics/PhysicsMaterial.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"
#include "ui/ShowDebugText.h"
#include "world/Breakable.h"
#include "world/GlobalSetting.h"
#include "world/Properties.h"

using namespace eng;

namespace {

/// The real builder scene with the real templates, an edit started from a template, and a
/// gallery folder of its own.
class ObjectSettingsTest : public builder_test::BuilderTest {
 protected:
  ObjectSettingsTest() : BuilderTest(5) {}
  // The gallery and download folders are in place before the base class builds the scene, so the
  // scene comes up with this test's own folders.
  void SetUp() override {
    std::filesystem::create_directories(data / "Pictures");
    DataFolder::setDownloadFolder(data / "Download");
    BuilderTest::SetUp();
  }
  // The scene is taken down first, while the download folder is still set. The setting is static,
  // so it has to be cleared or it would reach the next test.
  void TearDown() override {
    BuilderTest::TearDown();
    DataFolder::setDownloadFolder({});
  }
  /// Starts an edit from a template and opens a tab of the holder.
  GameObject* open(const std::string& templ, const std::string& tabButton) {
    // ASSERT macros work only in functions returning void, so a failure here is recorded and the
    // helper carries on. The returned object can therefore be null, and callers check it before
    // use.
    EXPECT_TRUE(press("Template" + templ));
    frame();
    EXPECT_NE(edited(), nullptr);
    EXPECT_TRUE(press(tabButton));
    frame();
    return edited();
  }
  std::filesystem::path png(const std::string& name, int w, int h, Color32 c = {30, 160, 60, 255}) {
    auto bytes = encodePng(Image(w, h, c));
    EXPECT_TRUE(bytes);
    auto p = data / "Pictures" / name;
    // The stream is a temporary, closed at the end of this statement, so the file is complete on
    // disk before a picker is given its path.
    std::ofstream(p, std::ios::binary) << *bytes;
    return p;
  }
  template <class T>
  T* find() {
    T* out = nullptr;
    // The first root with a match wins; once one is found, the remaining roots are passed over
    // without a search.
    for (auto& r : scene.roots())
      if (!out) out = r->getComponentInChildren<T>(true);
    return out;
  }
  // Copies the mode and the materials as they are at the moment of the call, so it has to be
  // called after the edits that should reach the record. The icon is the fixed crate sprite and
  // not the icon chosen in the builder.
  mods::PackSettings packSettings() {
    mods::PackSettings s;
    s.objectMode = ModMenuGlobalSettings::objectMode;
    s.physicMaterials = ModMenuGlobalSettings::physicMaterials;
    s.iconSprite = Sprites::get("crate");
    return s;
  }
  // The edited item is the first child of the preview. Nothing is checked here, so an edit must be
  // open.
  GameObject& item() { return *ModMenuGlobalSettings::preview->children()[0]; }

  test_support::TempDataFolder dataFolder{"object-settings"};
  std::filesystem::path data = dataFolder.path();
};

// ---------------------------------------------------------------- behaviours

TEST_F(ObjectSettingsTest, BreakableIsOfferedOnlyToAnObjectWithoutOneAndAddingItOpensItsPage) {
  struct Case {
    const char* templ;
    bool hasBreakable;
  };
  // The plank template breaks; the metal box does not.
  for (Case c : {Case{"Plank", true}, Case{"MetalBox", false}}) {
    SCOPED_TRACE(c.templ);
    // A skip returns from the whole test, so a missing first template also leaves the second case
    // unrun.
    if (!scene.find("Template" + std::string(c.templ))) GTEST_SKIP() << "no template " << c.templ;
    GameObject* o = open(c.templ, "BehavioursTabButton");
    ASSERT_NE(o, nullptr);
    // Guards the premise of the case: if a template gained or lost its Breakable, the checks below
    // would be testing the wrong branch.
    ASSERT_EQ(o->getComponent<Breakable>() != nullptr, c.hasBreakable) << "the templates changed";
    auto* tab = find<GetScritpsInObject>();
    ASSERT_NE(tab, nullptr);
    if (c.hasBreakable) {
      EXPECT_TRUE(tab->offers().empty());
      EXPECT_EQ(scene.find("AddBreakable"), nullptr);
      EXPECT_NE(scene.find("BreakablePage"), nullptr) << "its page shows";
    } else {
      // The single offer is entry 0. Adding the component must empty this list, remove the button,
      // fire closeEvent once and put the name in scriptsInObject.
      EXPECT_EQ(tab->offers(), std::vector<int>{0});
      int closed = 0;
      tab->closeEvent.addListener([&closed] { ++closed; });
      ASSERT_TRUE(press("AddBreakable"));
      frame();
      EXPECT_NE(o->getComponent<Breakable>(), nullptr);
      EXPECT_EQ(closed, 1);
      EXPECT_TRUE(tab->offers().empty());
      EXPECT_EQ(scene.find("AddBreakable"), nullptr) << "the offer went with the addition";
      EXPECT_NE(scene.find("BreakablePage"), nullptr);
      EXPECT_NE(std::find(tab->scriptsInObject.begin(), tab->scriptsInObject.end(), "Breakable"),
                tab->scriptsInObject.end());
    }
    // Ends this edit so that the next pass can start again from a template button.
    press("CloseButton");
    frame();
  }
}

TEST_F(ObjectSettingsTest, TheBreakablePageTakesTheChosenBurstAndColourFromTheChooserOnce) {
  GameObject* o = open("MetalBox", "BehavioursTabButton");
  ASSERT_NE(o, nullptr);
  ASSERT_TRUE(press("AddBreakable"));
  frame();
  auto* page = find<BreakableScriptSettings>();
  ASSERT_NE(page, nullptr);
  page->OpenEffectSelect();
  EffectSelect* chooser = page->effectSelect.get();
  ASSERT_NE(chooser, nullptr);
  page->OpenEffectSelect();
  EXPECT_EQ(page->effectSelect.get(), chooser) << "a second open while one exists does nothing";
  // The page's reference alone would not reveal a second chooser left on the canvas, so they are
  // also counted by name.
  int choosers = 0;
  for (auto& ch : ModMenuGlobalSettings::mainCanvas->children()) choosers += ch->name == "EffectSelect";
  EXPECT_EQ(choosers, 1);
  // A chooser for an object without an effect starts at entry 0, so two steps lead to entry 2, and
  // the list must hold at least three.
  ASSERT_GE(chooser->effects.size(), 3u);
  chooser->NextEffect();
  chooser->NextEffect();
  chooser->GetColor({0.2f, 0.4f, 0.9f, 1});
  chooser->Apply();
  Breakable* b = o->getComponent<Breakable>();
  // The Breakable receives the list entry itself, which is what lets a chooser opened later find
  // its index again.
  EXPECT_EQ(b->onDestroyEffect.get(), chooser->effects[2].get());
  EXPECT_EQ(b->paintColor, (Color{0.2f, 0.4f, 0.9f, 1}));
  // Opened again later, the chooser starts at the object's effect.
  chooser->Close();
  // An open is ignored while a chooser still exists, so a frame passes between closing this one
  // and asking for the next.
  frame();
  page->OpenEffectSelect();
  ASSERT_NE(page->effectSelect.get(), nullptr);
  EXPECT_EQ(page->effectSelect->index, 2);
}

// ---------------------------------------------------------------- the effect chooser

TEST_F(ObjectSettingsTest, EffectStepsWrapBothWaysAndEffectZeroShowsTheNoEffectsText) {
  EffectSelect* e = modbuilder::makeEffectSelect(scene, *ModMenuGlobalSettings::mainCanvas);
  ASSERT_NE(e, nullptr);
  // At least three entries are needed, so that the last one is neither the empty entry 0 nor its
  // direct neighbour.
  const int n = int(e->effects.size());
  ASSERT_GE(n, 3);
  EXPECT_EQ(e->effects[0].get(), nullptr) << "entry 0 stands for no effect";
  EXPECT_EQ(e->FindEffectIndex(e->effects[n - 1].get()), n - 1);
  // An object that is not in the list and a null both give 0, the entry for no effect, so the
  // result can be used as an index without a check for failure.
  EXPECT_EQ(e->FindEffectIndex(Templates::find("Crate")), 0) << "not an entry";
  EXPECT_EQ(e->FindEffectIndex(nullptr), 0);
  frame();
  EXPECT_TRUE(e->noEffectsText->activeSelf());
  e->PreviousEffect();
  EXPECT_EQ(e->index, n - 1) << "back from effect 0 goes to the last";
  frame();
  EXPECT_FALSE(e->noEffectsText->activeSelf());
  ASSERT_NE(e->thisEffect.get(), nullptr) << "the last effect plays";
  // Stepping clears the playing effect within the call, before any frame; the text and the
  // preview's children are checked only after one.
  e->NextEffect();
  EXPECT_EQ(e->index, 0) << "on from the last goes to effect 0";
  EXPECT_EQ(e->thisEffect.get(), nullptr);
  frame();
  EXPECT_TRUE(e->noEffectsText->activeSelf());
  // With entry 0 chosen, the old effect must have left the preview, not just lost the reference to
  // it.
  EXPECT_EQ(e->previewParent->children().size(), 0u);
}

TEST_F(ObjectSettingsTest, AChooserWithoutEffectsShowsNoEffectWhateverItsIndex) {
  // As a template may make it: no list of effects, and an index below zero.
  GameObject* o = scene.create("Chooser");
  // The object is inactive while the component is added and its index set, so activation and the
  // first frame already meet the bad value of -23.
  o->setActive(false);
  auto* e = o->addComponent<EffectSelect>();
  e->index = -23;
  o->setActive(true);
  // With an empty list even entry 0 does not exist, so the chooser has to bring the index to 0 and
  // start nothing, without reading the list at that index.
  frame();
  EXPECT_EQ(e->index, 0);
  EXPECT_EQ(e->thisEffect.get(), nullptr);
}

TEST_F(ObjectSettingsTest, AtMostOneNewEffectASecondAndApplyHandsOnEffectAndColour) {
  EffectSelect* e = modbuilder::makeEffectSelect(scene, *ModMenuGlobalSettings::mainCanvas);
  e->NextEffect();
  frame();
  GameObject* first = e->thisEffect.get();
  ASSERT_NE(first, nullptr);
  // Starting an effect sets the ticker to 1 and the same frame already takes its own time off,
  // leaving 1 - 1/60, about 0.983.
  EXPECT_FLOAT_EQ(e->ticker, 1 - 1.f / 60);
  // The step stops the first effect at once, but its successor may not start until the second
  // begun by the first has run out.
  e->NextEffect();
  EXPECT_EQ(e->thisEffect.get(), nullptr);
  frame();
  EXPECT_EQ(e->thisEffect.get(), nullptr) << "the next one waits for the ticker";
  // About 60 frames of 1/60 s use up the ticker. The limit of 62 leaves room for rounding and
  // makes a missing effect fail the test instead of looping forever.
  for (int i = 0; i < 62 && !e->thisEffect; ++i) frame();
  ASSERT_NE(e->thisEffect.get(), nullptr);
  EXPECT_LT(e->ticker, 1.f);
  GameObject* got = nullptr;
  Color color;
  // The listener writes to locals by reference, so Apply has to be called while they are in scope.
  e->OnApply.addListener([&](GameObject* fx, Color c) {
    got = fx;
    color = c;
  });
  e->GetColor({1, 0, 0, 1});
  EXPECT_EQ(e->previewColor->color, (Color{1, 0, 0, 1}));
  e->Apply();
  // Apply hands on the entry from the list, not the instance playing in the preview: two steps
  // from 0 give entry 2.
  EXPECT_EQ(got, e->effects[2].get());
  EXPECT_EQ(color, (Color{1, 0, 0, 1}));
  // The slider's value goes straight to the preview camera as its orthographic size.
  e->slider->setValue(4);
  EXPECT_FLOAT_EQ(e->previewCamera->orthographicSize, 4);
}

// ---------------------------------------------------------------- the colour pop-up

TEST_F(ObjectSettingsTest, ColorPopUpGrowsOverRealTimeAppliesTheControlsColourAndShrinksAway) {
  ColorPicker* p = modbuilder::makeColorPicker(scene, *ModMenuGlobalSettings::mainCanvas, {0.5f, 0.5f, 0.5f, 1});
  ASSERT_NE(p, nullptr);
  // The pop-up is destroyed at the end of its closing, after which p must not be used. This
  // reference turns false at that point and is what the last loop watches.
  Ref<GameObject> obj(&p->gameObject());
  EXPECT_EQ(p->transform().localScale(), (Vec3{0, 0, 1}));
  Time::setTimeScale(0);  // real time still moves it
  const double t0 = p->timeStartedLerping;
  for (int i = 0; i < 3; ++i) frame(0.05f);
  // Progress is computed from the pop-up's own start time and the 0.3 s duration. At u = 0.5
  // smoothstep gives 0.5, a scale of 1.4. The bounds make sure the sample falls during the growth
  // and not at either end.
  float u = float((Time::unscaledTime() - t0) / 0.3);
  ASSERT_GT(u, 0.1f);
  ASSERT_LT(u, 0.9f);
  EXPECT_NEAR(p->transform().localScale().x, mathf::smoothStep01(u) * 2.8f, 1e-3f);
  EXPECT_NEAR(p->transform().localScale().y, mathf::smoothStep01(u) * 2.8f, 1e-3f);
  while (Time::unscaledTime() - t0 < 0.3) frame(0.05f);
  // The loop ends once 0.3 s have passed; one more frame lets the pop-up settle, because the next
  // check asks for exact equality.
  frame(0.05f);
  EXPECT_EQ(p->transform().localScale(), (Vec3{2.8f, 2.8f, 1})) << "lands exactly on the target scale";
  // The control's colour is what the sliders set.
  p->red->setValue(1);
  p->blue->setValue(0);
  frame();
  EXPECT_EQ(p->color, (Color{1, 0.5f, 0, 1}));
  // A list instead of a single colour, so that a second call of the listener would show.
  std::vector<Color> applied;
  p->onApply.addListener([&](Color c) { applied.push_back(c); });
  // Apply reports the colour and also starts the closing, so the explicit Close that follows must
  // not restart the shrinking.
  p->Apply();
  ASSERT_EQ(applied.size(), 1u);
  EXPECT_EQ(applied[0], (Color{1, 0.5f, 0, 1}));
  EXPECT_TRUE(p->isClosing);
  p->Close();  // closes once
  const double closedAt = Time::unscaledTime();
  frame(0.05f);
  frame(0.05f);
  ASSERT_TRUE(obj);
  EXPECT_LT(p->transform().localScale().x, 2.8f);
  EXPECT_GT(p->transform().localScale().x, 0.f);
  while (obj && Time::unscaledTime() - closedAt < 0.5) frame(0.05f);
  EXPECT_FALSE(obj) << "at scale 0 the pop-up is gone";
  // The small allowance covers rounding in the clock, which is a sum of many frame steps.
  EXPECT_GE(Time::unscaledTime() - closedAt, 0.3 - 1e-6) << "after shrinking over lerpTime";
}

// ---------------------------------------------------------------- pictures

TEST_F(ObjectSettingsTest, APictureOver1024IsRefusedWithTheBannerAndTheObjectKeepsItsPicture) {
  GameObject* o = open("Crate", "PicturesTabButton");
  ASSERT_NE(o, nullptr);
  auto before = o->getComponent<SpriteRenderer>()->sprite;
  auto* tab = find<Textures>();
  ASSERT_NE(tab, nullptr);
  ImagePicker* main = tab->mainImagePicker.get();
  // One side over the limit is enough: 1025 by 10 is refused although it holds few pixels. Exactly
  // 1024 by 1024 is accepted below.
  EXPECT_FALSE(main->choose(png("wide.png", 1025, 10)));
  EXPECT_EQ(o->getComponent<SpriteRenderer>()->sprite, before);
  EXPECT_EQ(ModMenuGlobalSettings::showDebugText->textMesh->text, "Max texture size is 1024x1024");
  ASSERT_TRUE(main->choose(png("square.png", 1024, 1024)));
  auto now = o->getComponent<SpriteRenderer>()->sprite;
  ASSERT_NE(now, before);
  EXPECT_EQ(now->texture->width(), 1024);
  EXPECT_EQ(ModMenuGlobalSettings::iconSprite, now) << "the main picture becomes the icon";
}

TEST_F(ObjectSettingsTest, ThePixelsPerUnitSliderRemakesTheSpriteOverTheSameTexture) {
  GameObject* o = open("Crate", "PicturesTabButton");
  ASSERT_NE(o, nullptr);
  auto* sr = o->getComponent<SpriteRenderer>();
  // Holding the old sprite keeps it alive, so the new one cannot take its address and the pointer
  // comparison below means something.
  auto before = sr->sprite;
  auto* setter = find<SetTexturePixelsPerUnit>();
  ASSERT_NE(setter, nullptr);
  EXPECT_FLOAT_EQ(setter->slider->value(), before->pixelsPerUnit) << "starts at the sprite's value";
  // The value belongs to the sprite, and the sprite may be shared with other objects. The slider
  // therefore makes a new sprite over the same texture, with the pivot in the middle and the full
  // texture width, and leaves the old one at 100.
  setter->slider->setValue(50);
  ASSERT_NE(sr->sprite, before);
  EXPECT_EQ(sr->sprite->texture, before->texture);
  EXPECT_FLOAT_EQ(sr->sprite->pixelsPerUnit, 50);
  EXPECT_EQ(sr->sprite->pivot, (Vec2{0.5f, 0.5f}));
  EXPECT_EQ(sr->sprite->rect.w, float(before->texture->width()));
  EXPECT_FLOAT_EQ(before->pixelsPerUnit, 100) << "the shared picture is left alone";
  // The next gallery picture takes the slider's value too.
  ASSERT_TRUE(find<Textures>()->mainImagePicker->choose(png("p.png", 20, 10)));
  EXPECT_FLOAT_EQ(sr->sprite->pixelsPerUnit, 50);
  // The record must show the last state: 50 from the slider and a width of 20 from the picture
  // chosen after it.
  mods::PackSettings ps = packSettings();
  auto packed = ModPacker::pack(item(), ps);
  ASSERT_TRUE(packed) << packed.message();
  EXPECT_FLOAT_EQ(packed->parts[0].pixelsPerUnit, 50);
  EXPECT_EQ(packed->parts[0].mainTextureWidth, 20);
}

TEST_F(ObjectSettingsTest, ResetFileDataPutsEveryPickersPlaceholderBackAndTheLimbKeepsItsPictures) {
  GameObject* head = modbuilder::editedPart(open("Human", "PicturesTabButton"));
  ASSERT_NE(head, nullptr);
  ASSERT_EQ(ModMenuGlobalSettings::objectMode, 1);
  auto* tab = find<Textures>();
  ASSERT_NE(tab, nullptr);
  Pixel* px = head->getComponent<Pixel>();
  ASSERT_NE(px, nullptr);
  // The three pictures are made in the size of the limb's own texture.
  int w = px->texture->width(), h = px->texture->height();
  ImagePicker* pickers[] = {tab->mainImagePicker.get(), tab->secondImagePicker.get(), tab->thirdImagePicker.get()};
  std::shared_ptr<Sprite> placeholders[3];
  for (int i = 0; i < 3; ++i) {
    ASSERT_NE(pickers[i], nullptr);
    // Remembered before a picture is chosen, since these are what the reset has to bring back.
    placeholders[i] = pickers[i]->placeHolderSprite;
    ASSERT_TRUE(pickers[i]->choose(png("layer" + std::to_string(i) + ".png", w, h)));
  }
  // The first picture goes to the renderer and to the Pixel's first sprite and texture; the second
  // and third go only to the Pixel.
  auto skin = pickers[0]->localSprite, flesh = pickers[1]->localSprite, bone = pickers[2]->localSprite;
  EXPECT_EQ(head->getComponent<SpriteRenderer>()->sprite, skin);
  EXPECT_EQ(px->firstSprite, skin);
  EXPECT_EQ(px->texture, skin->texture);
  EXPECT_EQ(px->secondSprite, flesh);
  EXPECT_EQ(px->thirdSprite, bone);
  // Runs the stage for a while, because the new picture must also survive the limb's own updates.
  frames(90);
  EXPECT_EQ(head->getComponent<SpriteRenderer>()->sprite, skin) << "the head keeps its new picture on the stage";
  // The slider value is cut to a whole number, not rounded: 37.9 gives 37.
  tab->OnSliderValueChanged(37.9f);
  EXPECT_EQ(px->pixelsPerUnit, 37);
  ModMenuGlobalSettings::ResetFileData();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(pickers[i]->localSprite, placeholders[i]) << "picker " << i;
  EXPECT_EQ(px->secondSprite, flesh) << "a reset of the file data leaves the limb's pictures";
  EXPECT_EQ(px->thirdSprite, bone);
}

TEST_F(ObjectSettingsTest, ReadyMadePicturesAndTheScaledPreview) {
  GameObject* o = open("Crate", "PicturesTabButton");
  ASSERT_NE(o, nullptr);
  frame();
  GameObject* button = scene.find("ReadyPicture1");
  ASSERT_NE(button, nullptr);
  auto* change = button->getComponent<ChangePreviewObjectSprite>();
  ASSERT_NE(change, nullptr);
  ASSERT_TRUE(press("ReadyPicture1"));
  EXPECT_EQ(o->getComponent<SpriteRenderer>()->sprite, change->sprite);
  // The texture is 300 by 400. At 100 pixels per unit the preview is 2.8 times that, 840 by 1120;
  // at 25 it is 0.7 times, 210 by 280. The size follows pixelsPerUnit in proportion and keeps the
  // 3 to 4 shape.
  auto sp = Sprite::create(Texture::create(300, 400), {}, {0.5f, 0.5f}, 100);
  Vec2 big = modbuilder::imageScaleSize(*sp, 700);
  EXPECT_NEAR(big.x, 840, 1e-3f);
  EXPECT_NEAR(big.y, 1120, 1e-3f);
  sp->pixelsPerUnit = 25;
  Vec2 small = modbuilder::imageScaleSize(*sp, 700);
  EXPECT_NEAR(small.x, 210, 1e-3f);
  EXPECT_NEAR(small.y, 280, 1e-3f);
}

// ---------------------------------------------------------------- what the mod file keeps

TEST_F(ObjectSettingsTest, BurningGlowFloatingAndTheGrabPointReachThePackedRecord) {
  GameObject* o = open("Crate", "SettingsTabButton");
  ASSERT_NE(o, nullptr);
  auto* props = o->getComponent<Properties>();
  ASSERT_NE(props, nullptr);
  auto* burn = find<CanBurn>();
  auto* glow = find<AddGlowSettings>();
  auto* fl = find<CanFloat>();
  auto* grab = find<CanBeTakenSettings>();
  ASSERT_TRUE(burn && glow && fl && grab);
  EXPECT_EQ(burn->toggle->isOn(), props->canBurn) << "shows the current value";
  burn->toggle->setIsOn(false);
  glow->toggle->setIsOn(true);
  fl->toggle->setIsOn(true);
  auto* sr = o->getComponent<SpriteRenderer>();
  // The map is built in the size of the object's own texture, with only x below w / 2 opaque, so
  // that the stored map has two distinct halves.
  int w = sr->sprite->texture->width(), h = sr->sprite->texture->height();
  // A glow map: the left half opaque.
  Image map(w, h, Color32{0, 0, 0, 0});
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w / 2; ++x) map.set(x, y, Color32{255, 255, 255, 255});
  auto bytes = encodePng(map);
  ASSERT_TRUE(bytes);
  std::ofstream(data / "Pictures" / "glow.png", std::ios::binary) << *bytes;
  ASSERT_TRUE(glow->picker->choose(data / "Pictures" / "glow.png"));
  EXPECT_EQ(props->meltMap, glow->picker->localSprite->texture);
  grab->toggle->setIsOn(true);
  ASSERT_NE(grab->marker.get(), nullptr);
  // Setting the text without notifying fires no field event, so PlaceFromFields is called by hand.
  // It reads both fields together and moves the grab point there.
  grab->xField->setTextWithoutNotify("0.25");
  grab->yField->setTextWithoutNotify("-0.1");
  grab->PlaceFromFields();
  EXPECT_EQ(o->layer(), 8);

  mods::PackSettings s = packSettings();
  auto mod = ModPacker::pack(item(), s);
  ASSERT_TRUE(mod) << mod.message();
  ASSERT_EQ(mod->parts.size(), 1u);
  const ModPart& part = mod->parts[0];
  EXPECT_FALSE(part.canBurn);
  EXPECT_TRUE(part.canGlow);
  EXPECT_TRUE(part.canFloat);
  EXPECT_TRUE(part.canBeTaken);
  EXPECT_NEAR(part.grabPosition.x, 0.25f, 1e-4f);
  EXPECT_NEAR(part.grabPosition.y, -0.1f, 1e-4f);
  ASSERT_FALSE(part.glowMap.empty()) << "the chosen glow map is stored";
  // The expected array is computed from the picker's texture, which ties the record to the chosen
  // picture and not merely to some stored data.
  EXPECT_EQ(part.glowMap, ModPacker::MapToArray(glow->picker->localSprite->texture.get(), true));

  // Switching the grab point off takes the marker and the grab point away again.
  GameObject* point = props->grabTransform.get();
  // While the grab point is on, grabTransform is an object of its own. Switched off, it points
  // back at the edited object, which the packer records as not takeable, with a grab position of
  // 0.
  ASSERT_NE(point, o);
  grab->toggle->setIsOn(false);
  frame();
  EXPECT_EQ(grab->marker.get(), nullptr);
  EXPECT_EQ(props->grabTransform.get(), o);
  // Settings and record are made afresh, because the first record was packed before the toggle
  // changed.
  mods::PackSettings s2 = packSettings();
  auto again = ModPacker::pack(item(), s2);
  ASSERT_TRUE(again);
  EXPECT_FALSE(again->parts[0].canBeTaken);
  EXPECT_EQ(again->parts[0].grabPosition.x, 0);
}

TEST_F(ObjectSettingsTest, DraggingTheGrabMarkerMovesTheGrabPointAndHoldsTheStage) {
  GameObject* o = open("Crate", "SettingsTabButton");
  ASSERT_NE(o, nullptr);
  auto* grab = find<CanBeTakenSettings>();
  grab->toggle->setIsOn(true);
  ASSERT_TRUE(grab->marker);
  frames(40);  // the chooser has slid away
  Camera* cam = ModMenuGlobalSettings::mainCamera.get();
  // Touches are given in screen coordinates. The drag starts on the marker and ends over the point
  // (0.3, 0.2) in the object's own space.
  Vec2 start = cam->worldToScreen(grab->marker->transform().position2());
  Vec2 target = cam->worldToScreen(o->transform().transformPoint(Vec2{0.3f, 0.2f}));
  Vec3 stage = ModMenuGlobalSettings::preview->parent()->transform().position();
  // A frame follows each touch phase so that the builder sees them one after another.
  // canDragCamera is false while the marker is held, which keeps the same finger from moving the
  // stage, and true again after release.
  Input::injectTouch(0, TouchPhase::Began, start);
  frame();
  EXPECT_FALSE(ModMenuGlobalSettings::canDragCamera);
  Input::injectTouch(0, TouchPhase::Moved, target);
  frame();
  Input::injectTouch(0, TouchPhase::Ended, target);
  frame();
  frame();
  EXPECT_TRUE(ModMenuGlobalSettings::canDragCamera);
  EXPECT_EQ(ModMenuGlobalSettings::preview->parent()->transform().position(), stage) << "the stage did not move";
  // The grab point is compared in the object's own space. The tolerance of 0.02 allows for the way
  // through screen coordinates; the fields only need to match within the rounding of their text.
  Vec2 local = o->transform().inverseTransformPoint(o->getComponent<Properties>()->grabTransform->transform().position2());
  EXPECT_NEAR(local.x, 0.3f, 0.02f);
  EXPECT_NEAR(local.y, 0.2f, 0.02f);
  EXPECT_NEAR(std::stof(grab->xField->text()), local.x, 0.002f) << "the fields show the grab point";
  EXPECT_NEAR(std::stof(grab->yField->text()), local.y, 0.002f);
}

TEST_F(ObjectSettingsTest, BloodColourBlinkingAndEyelidsOfAHumanReachThePackedRecord) {
  GameObject* head = open("Human", "SettingsTabButton");
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(scene.find("GrabPoint"), nullptr) << "no grab point for a human";
  auto* blood = find<SetHumanBloodColor>();
  auto* blink = find<BlinkScript>();
  ASSERT_TRUE(blood && blink);
  ASSERT_TRUE(blood->head && blink->pixel);
  // The toggle acts on the limb at once; the record is checked later to show that the packer reads
  // it from there.
  blink->toggle->setIsOn(false);
  EXPECT_FALSE(blink->pixel->canBlink);
  ASSERT_TRUE(press("BloodColorButton"));
  ColorPicker* p = blood->opened.get();
  ASSERT_NE(p, nullptr);
  // Setting the colour only changes the picker. The head's colour is expected to change after
  // Apply.
  p->SetColor({0.1f, 0.2f, 0.9f, 1});
  p->Apply();
  EXPECT_EQ(blood->head->color, (Color{0.1f, 0.2f, 0.9f, 1}));
  // Each settings component keeps its picker in its own opened field, so this one is reached
  // through blink and not through blood.
  ASSERT_TRUE(press("EyelidColorButton"));
  ColorPicker* q = blink->opened.get();
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(q->color, blink->pixel->targetColor) << "starts at the eyelid colour";
  q->SetColor({0.3f, 0.6f, 0.3f, 1});
  q->Apply();

  mods::PackSettings s = packSettings();
  auto mod = ModPacker::pack(item(), s);
  ASSERT_TRUE(mod) << mod.message();
  // A human's blood, eyelid and blinking settings are packed in modHuman, with one entry for the
  // edited human.
  ASSERT_EQ(mod->modHuman.size(), 1u);
  const ModHumanData& hd = mod->modHuman[0];
  EXPECT_FALSE(hd.canBlink);
  EXPECT_EQ(hd.bloodColor.color(), (Color{0.1f, 0.2f, 0.9f, 1}));
  EXPECT_EQ(hd.eyeLid.color(), (Color{0.3f, 0.6f, 0.3f, 1}));
}

}  // namespace
