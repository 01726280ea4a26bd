// Packing an object or a human into a mod record and pouring records back into template clones.
#include "ModFixture.h"
#include "humans/Head.h"
#include "humans/HumanController.h"
#include "humans/Pixel.h"
#include "mods/ModFiles.h"

namespace {

using eng::GameObject;
using eng::Vec2;

// The fixture for packing and unpacking adds the templates and one richly edited object. Most
// tests pack an object or build a record, change one thing, apply it to a fresh template clone and
// inspect the result. A fresh clone matters because applying a mod changes the object it is given.
struct ModPackTest : ModTest {
  void SetUp() override {
    ModTest::SetUp();
    loadTemplates();
  }

  /// An object to pack: a 16 x 8 picture, one collider of each kind, a grab point, a glow
  /// picture, floating.
  GameObject* editedObject() {
    GameObject* o = templateClone("ModObject");
    // The template's own colliders go first, so the ones added below are the only ones and keep a
    // known order: box, circle, capsule, polygon. The tests look them up by that position.
    for (eng::Collider* c : o->getComponents<eng::Collider>()) o->detach(c);
    // The sprite measures 16 / 50 by 8 / 50, that is 0.32 x 0.16 units. The density differs from
    // the 100 used for icons, so mixing up the two would show.
    o->getComponent<eng::SpriteRenderer>()->sprite = eng::Sprite::create(picture(16, 8), {}, {0.5f, 0.5f}, 50);
    auto* box = o->addComponent<eng::BoxCollider2D>();
    box->setSize({0.3f, 0.16f});
    box->setOffset({0.01f, 0});
    box->setSharedMaterial("8G_Metal");
    auto* circle = o->addComponent<eng::CircleCollider2D>();
    circle->setRadius(0.5f);
    circle->setOffset({0, 0.25f});
    circle->setSharedMaterial("AA_Rubber");
    auto* capsule = o->addComponent<eng::CapsuleCollider2D>();
    // Taller than wide, so that unpacking has to turn the capsule upright.
    capsule->setSize({0.5f, 2});
    capsule->setSharedMaterial("DE_Wood");
    auto* poly = o->addComponent<eng::PolygonCollider2D>();
    poly->setPoints({{0, 0}, {0.2f, 0}, {0.1f, 0.15f}});
    poly->setSharedMaterial("FI_Concrete");
    auto* p = o->getComponent<Properties>();
    p->canBeTaken = true;
    GameObject* grab = scene.create("Grab", o);
    grab->transform().setLocalPosition({0.1f, 0.02f, 0});
    p->grabTransform = grab;
    p->canGlow = true;
    // This flag is off while its neighbours are on, so that a packer that wrote the same value for
    // all of them would be caught.
    p->canBurn = false;
    // The first string is the top row of the picture, while pixels are counted from the bottom.
    // The marked block therefore covers x 4 to 7 and y 1 to 2.
    p->meltMap = mask({"................", "................", "................", "................", "................",
                       "....####........", "....####........", "................"});
    // Floating is not a flag on the object: the packer takes it from the layer, and 8 comes out as
    // canFloat in the record.
    o->setLayer(8);
    return o;
  }
};

TEST_F(ModPackTest, AnObjectPacksItsPictureCollidersGlowFlagsAndGrabPoint) {
  GameObject* o = editedObject();
  mods::PackSettings s;
  s.fileName = "Lamp";
  s.type = "Misc";
  s.category = "Custom";
  s.customCategory = "Lights";
  s.physicMaterials = materials;
  // The sides differ, so a swap of width and height would be noticed.
  s.defaultIconSprite = eng::Sprite::create(picture(6, 5));
  // pack also writes to the settings it is given: with no icon chosen, it sets iconSprite to the
  // default, as checked below.
  auto mod = ModPacker::pack(*o, s);
  ASSERT_TRUE(mod.ok()) << mod.message();
  EXPECT_EQ(mod->convertVersion.value, 2);
  EXPECT_TRUE(mod->isActivated);
  EXPECT_EQ(mod->modType, 0);
  EXPECT_TRUE(mod->modHuman.empty());
  EXPECT_EQ(mod->customCategory, "Lights");
  // No icon chosen: the default is stored and becomes the chosen one.
  EXPECT_EQ(s.iconSprite, s.defaultIconSprite);
  EXPECT_EQ(mod->iconWidth, 6);
  EXPECT_EQ(mod->iconHeight, 5);
  ASSERT_EQ(mod->parts.size(), 1u);
  const ModPart& part = mod->parts[0];
  EXPECT_EQ(part.mainTexture.substr(0, 16), "IJFAEOEHANAKBKAK");
  EXPECT_EQ(part.mainTextureWidth, 16);
  EXPECT_EQ(part.mainTextureHeight, 8);
  EXPECT_FLOAT_EQ(part.pixelsPerUnit, 50);
  // The marked block of the glow picture is one solid rectangle, so it is stored as a single entry
  // and not pixel by pixel.
  EXPECT_EQ(part.glowMap, std::vector<std::string>{"04010703"});
  EXPECT_TRUE(part.canBeTaken);
  EXPECT_TRUE(part.canGlow);
  EXPECT_FALSE(part.canBurn);
  EXPECT_TRUE(part.canFloat);
  EXPECT_NEAR(part.grabPosition.x, 0.1f, 1e-5f);
  EXPECT_NEAR(part.grabPosition.y, 0.02f, 1e-5f);
  ASSERT_EQ(part.collidersJson.size(), 4u);
  // The expected values show how the shapes share one record: a circle keeps its radius in size.x
  // with 0 in y, and a polygon has no size and keeps its points instead. The material is an index
  // into the list in the settings.
  struct Want {
    int index, material;
    Vec2 size, pos;
    size_t points;
  } want[] = {{0, 7, {0.3f, 0.16f}, {0.01f, 0}, 0}, {1, 9, {0.5f, 0}, {0, 0.25f}, 0}, {2, 11, {0.5f, 2}, {}, 0}, {3, 12, {0, 0}, {}, 3}};
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    auto c = mods::readColliderData(part.collidersJson[i]);
    ASSERT_TRUE(c.ok());
    EXPECT_EQ(c->colliderIndex, want[i].index);
    EXPECT_EQ(c->materialIndex, want[i].material);
    EXPECT_EQ(c->size.vec(), want[i].size);
    EXPECT_EQ(c->position.vec(), want[i].pos);
    EXPECT_EQ(c->points.size(), want[i].points);
  }
  // A material that is not in the list is stored as -1.
  o->getComponent<eng::BoxCollider2D>()->setSharedMaterial("NoSuchMaterial");
  // Packing goes through with the unknown material, but the -1 it stores is refused when the
  // record is applied, so the problem shows at loading and not at saving.
  auto again = ModPacker::pack(*o, s);
  EXPECT_EQ(mods::readColliderData(again->parts[0].collidersJson[0])->materialIndex, -1);
}

TEST_F(ModPackTest, AnObjectUnpacksIntoTheTemplateCloneAsItWasPacked) {
  GameObject* o = editedObject();
  mods::PackSettings s;
  s.fileName = "Lamp";
  s.physicMaterials = materials;
  s.defaultIconSprite = eng::Sprite::create(picture(6, 5));
  auto mod = ModPacker::pack(*o, s);
  ASSERT_TRUE(mod.ok());
  // The record goes through text and back before it is applied, so anything lost in writing or
  // reading fails here, not only faults in the unpacking.
  auto read = mods::readModObjectN(*mods::parseModText(mods::writeMod(*mod)));
  ASSERT_TRUE(read.ok());

  GameObject* t = templateClone("ModObject");
  auto icon = ModPacker::applyMod(*read, *t, materials, "Lamp.vyxmod");
  ASSERT_TRUE(icon.ok()) << icon.message();
  EXPECT_EQ((*icon)->texture->width(), 6);
  // The icon gets 100 pixels per unit whatever the mod's own picture uses; here that picture has
  // 50.
  EXPECT_FLOAT_EQ((*icon)->pixelsPerUnit, 100);
  auto* sr = t->getComponent<eng::SpriteRenderer>();
  EXPECT_EQ(sr->sprite->texture->width(), 16);
  EXPECT_EQ(sr->sprite->texture->height(), 8);
  EXPECT_FLOAT_EQ(sr->sprite->pixelsPerUnit, 50);
  EXPECT_EQ(sr->sprite->texture->filter, eng::FilterMode::Point);
  EXPECT_EQ(sr->sprite->texture->getPixel32(3, 3), (eng::Color32{180, 120, 60, 255}));
  EXPECT_EQ(t->layer(), 8);
  auto* p = t->getComponent<Properties>();
  EXPECT_TRUE(p->canBeTaken);
  EXPECT_FALSE(p->canBurn);
  ASSERT_TRUE(p->grabTransform);
  // The grab point is a marker object of its own and not the clone itself; it sits at the packed
  // offset from the clone.
  EXPECT_NE(p->grabTransform.get(), t);
  EXPECT_NEAR(p->grabTransform->transform().localPosition().x, 0.1f, 1e-5f);
  ASSERT_TRUE(p->meltMap);
  // These four pixels probe the corners and the edges of the block: (4, 1) and (7, 2) are its
  // opposite corners, (8, 2) is one step to the right and (4, 3) one step above.
  EXPECT_EQ(p->meltMap->getPixel32(4, 1).a, 255);
  EXPECT_EQ(p->meltMap->getPixel32(7, 2).a, 255);
  EXPECT_EQ(p->meltMap->getPixel32(8, 2).a, 0);
  EXPECT_EQ(p->meltMap->getPixel32(4, 3).a, 0);
  auto colliders = t->getComponents<eng::Collider>();
  ASSERT_EQ(colliders.size(), 4u);  // the template's own box went
  EXPECT_EQ(colliders[0]->materialName(), "8G_Metal");
  // The casts rely on the colliders coming back in the order they were packed. A change of that
  // order would make them wrong, not just fail the check.
  EXPECT_EQ(static_cast<eng::BoxCollider2D*>(colliders[0])->size(), (Vec2{0.3f, 0.16f}));
  EXPECT_EQ(colliders[1]->offset(), (Vec2{0, 0.25f}));
  EXPECT_FLOAT_EQ(static_cast<eng::CircleCollider2D*>(colliders[1])->radius(), 0.5f);
  EXPECT_TRUE(static_cast<eng::CapsuleCollider2D*>(colliders[2])->isVertical());
  EXPECT_EQ(static_cast<eng::PolygonCollider2D*>(colliders[3])->points().size(), 3u);
  EXPECT_EQ(t->getComponent<ModedObjectData>()->id, mod->uniqueId);

  // A placed clone runs: its body, colliders and glow work in the world.
  GameObject* placed = scene.instantiate(*t, eng::Vec3{0, 3, 0}, 0);
  placed->setActive(true);
  frames(3);
  // The material uses the very same melt map as the template, compared by address, so a placed
  // copy shares the picture instead of making its own.
  EXPECT_EQ(placed->getComponent<Properties>()->thisMaterial->getTexture("_MeltMap"), p->meltMap);
  EXPECT_LT(placed->transform().position().y, 3.f);
}

// A capsule stands upright only when its height is greater than its width: 0.5 x 2 is vertical, 2
// x 0.5 is not, and the equal sides of 1 x 1 count as horizontal.
TEST_F(ModPackTest, CapsulesTurnBySizeAndUnknownShapesAreSkipped) {
  ModObjectN m = objectMod({collider(2, {0.5f, 2}), collider(2, {2, 0.5f}), collider(2, {1, 1}), collider(7, {1, 1}),
                            collider(0, {0.4f, 0.4f})});
  GameObject* t = templateClone("ModObject");
  ASSERT_TRUE(ModPacker::applyMod(m, *t, materials, "Caps.vyxmod").ok());
  auto caps = t->getComponents<eng::CapsuleCollider2D>();
  ASSERT_EQ(caps.size(), 3u);
  EXPECT_TRUE(caps[0]->isVertical());
  EXPECT_FALSE(caps[1]->isVertical());
  EXPECT_FALSE(caps[2]->isVertical());
  // Index 7 added nothing; the box after it is still there.
  EXPECT_EQ(t->getComponents<eng::Collider>().size(), 4u);
  EXPECT_EQ(t->getComponents<eng::BoxCollider2D>().size(), 1u);
}

// Unlike an unknown shape, which is skipped, a known shape with impossible data fails the whole
// mod. Each case holds one bad collider, so the failure can have no other source.
TEST_F(ModPackTest, BadColliderDataFailsTheUnpacking) {
  struct Case {
    const char* what;
    ColliderData c;
  } cases[] = {{"material past the end", collider(0, {1, 1}, {}, 17)},
               {"material -1", collider(0, {1, 1}, {}, -1)},
               {"zero box", collider(0, {0, 1})},
               {"negative radius", collider(1, {-1, 0})},
               {"polygon of two points", [] {
                  ColliderData c = collider(3, {});
                  // There are three points, but the last repeats the second. Only two are distinct
                  // and they enclose no area, so counting the points is not enough to refuse this.
                  c.points = {eng::Vec2{0, 0}, eng::Vec2{1, 0}, eng::Vec2{1, 0}};
                  return c;
                }()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* t = templateClone("ModObject");
    EXPECT_FALSE(ModPacker::applyMod(objectMod({c.c}), *t, materials, "Bad.vyxmod").ok());
  }
  ModObjectN m = objectMod();
  // The record itself is sound; only the text of one collider inside it is broken. That inner text
  // is parsed when the mod is applied, so the error appears here and not while reading the file.
  m.parts[0].collidersJson.push_back("{not json");
  EXPECT_FALSE(ModPacker::applyMod(m, *templateClone("ModObject"), materials, "Bad.vyxmod").ok());
}

TEST_F(ModPackTest, GrabMarkersAndLayersFollowThePart) {
  // The template's own marker goes even when the part cannot be taken.
  GameObject* t = templateClone("ModObject");
  // The marker is a child of the clone, so clearing the pointer alone would leave a stray object
  // behind. The check that there are no children covers that.
  GameObject* old = scene.create("OldGrab", t);
  t->getComponent<Properties>()->grabTransform = old;
  ModObjectN m = objectMod();
  m.parts[0].canBeTaken = false;
  m.parts[0].canFloat = false;
  ASSERT_TRUE(ModPacker::applyMod(m, *t, materials, "Rock.vyxmod").ok());
  // The old marker is destroyed late, so the checks on the pointer and the children only hold
  // after the flush.
  scene.flushDestroy();
  EXPECT_FALSE(t->getComponent<Properties>()->grabTransform);
  EXPECT_TRUE(t->children().empty());
  // A part that does not float goes to layer 0, even though other objects from the same template
  // may be on 8.
  EXPECT_EQ(t->layer(), 0);
  EXPECT_EQ(t->getComponent<ModedObjectData>()->id, "Test1");
  // Floating: layer 8 for an object.
  GameObject* f = templateClone("ModObject");
  m.parts[0].canFloat = true;
  // With the identifier empty, the id is taken from the file name passed in, without its
  // extension: "Rock.vyxmod" gives "Rock".
  m.uniqueId.clear();
  ASSERT_TRUE(ModPacker::applyMod(m, *f, materials, "Rock.vyxmod").ok());
  EXPECT_EQ(f->layer(), 8);
  EXPECT_EQ(f->getComponent<ModedObjectData>()->id, "Rock");
}

TEST_F(ModPackTest, PictureSizesFromTheFileAreCheckedBeforeAnythingIsMade) {
  // The PNG's own size wins over the record's; a record size no picture may have is not used.
  ModObjectN m = objectMod({}, 8, 8);
  m.parts[0].mainTextureWidth = 100000;
  m.parts[0].mainTextureHeight = -5;
  // The icon's recorded size is far too large as well; the real picture is 4 pixels wide, and that
  // is the size which comes out.
  m.iconWidth = 65535;
  m.iconHeight = 65535;
  GameObject* t = templateClone("ModObject");
  auto icon = ModPacker::applyMod(m, *t, materials, "Big.vyxmod");
  ASSERT_TRUE(icon.ok());
  EXPECT_EQ((*icon)->texture->width(), 4);
  EXPECT_EQ(t->getComponent<eng::SpriteRenderer>()->sprite->texture->width(), 8);
  // A PNG wider than the largest picture is refused by its header: the picture stays the
  // recorded (sane) size, transparent, and reading goes on.
  ModObjectN wide = objectMod({}, 8, 8);
  // The picture is 2000 x 1, while the record still says 8 x 8. This is not treated as an error:
  // the mod loads with a blank 8 x 8 picture, so its colliders and flags stay usable.
  wide.parts[0].mainTexture = pngText(2000, 1);
  GameObject* w = templateClone("ModObject");
  ASSERT_TRUE(ModPacker::applyMod(wide, *w, materials, "Wide.vyxmod").ok());
  auto& tex = *w->getComponent<eng::SpriteRenderer>()->sprite->texture;
  EXPECT_EQ(tex.width(), 8);
  EXPECT_EQ(tex.getPixel32(0, 0).a, 0);
  // Text of odd length and pixels per unit that no sprite can have fail.
  for (float ppu : {0.f, -1.f, std::numeric_limits<float>::infinity()}) {
    // A new record is built on each turn, so the only fault is the density under test. Zero, a
    // negative number and infinity all have to fail.
    ModObjectN b = objectMod();
    b.parts[0].pixelsPerUnit = ppu;
    EXPECT_FALSE(ModPacker::applyMod(b, *templateClone("ModObject"), materials, "P.vyxmod").ok()) << ppu;
  }
  ModObjectN odd = objectMod();
  // One added letter makes the length odd. The mod then fails, in contrast to the picture that is
  // too wide, which is replaced by a blank one.
  odd.parts[0].mainTexture += "A";
  EXPECT_FALSE(ModPacker::applyMod(odd, *templateClone("ModObject"), materials, "Odd.vyxmod").ok());
}

TEST_F(ModPackTest, AHumanPacksEveryLimbInOrderAndUnpacksIntoTheHumanTemplate) {
  GameObject* h = templateClone("Human");
  ASSERT_TRUE(h);
  // The head's colour is packed as bloodColor and the first Pixel's target colour as eyeLid. The
  // values are unlike each other, so a mix-up would show in the checks of 0.9 blue and 0.5 red.
  h->getComponentInChildren<Head>(true)->color = eng::Color{0.1f, 0.2f, 0.9f, 1};
  h->getComponentInChildren<Pixel>(true)->targetColor = eng::Color{0.5f, 0.4f, 0.3f, 1};
  // The clone is inactive, so the search must include inactive objects or it would find no limbs
  // at all.
  std::vector<HumanController*> limbs = h->getComponentsInChildren<HumanController>(true);
  ASSERT_EQ(limbs.size(), 14u);
  mods::PackSettings s;
  // Mode 1 makes pack treat the object as a human: it writes one part per limb and the modHuman
  // entry, and the record's modType becomes 1.
  s.objectMode = 1;
  s.fileName = "Blue";
  s.type = "Humans";
  s.physicMaterials = materials;
  s.defaultIconSprite = eng::Sprite::create(picture(8, 8));
  auto mod = ModPacker::pack(*h, s);
  ASSERT_TRUE(mod.ok()) << mod.message();
  EXPECT_EQ(mod->modType, 1);
  ASSERT_EQ(mod->parts.size(), 14u);
  // The data for the whole body sits in a single entry. Its second and third pictures run parallel
  // to the parts, so index i means the same limb in all three lists.
  ASSERT_EQ(mod->modHuman.size(), 1u);
  EXPECT_EQ(mod->modHuman[0].secondTextures.size(), 14u);
  EXPECT_EQ(mod->modHuman[0].thirdTextures.size(), 14u);
  EXPECT_FLOAT_EQ(mod->modHuman[0].bloodColor.b, 0.9f);
  EXPECT_FLOAT_EQ(mod->modHuman[0].eyeLid.r, 0.5f);
  // Limb order: the head first, then the depth-first walk.
  auto headPicture = limbs[0]->gameObject().getComponent<eng::SpriteRenderer>()->sprite->texture;
  EXPECT_EQ(mod->parts[0].mainTextureWidth, headPicture->width());

  ModObjectN m = *mods::readModObjectN(*mods::parseModText(mods::writeMod(*mod)));
  // Only limb 1 is changed, so its neighbours show whether a value lands on the wrong limb: limb 0
  // must keep 100 pixels per unit and limb 2 must stay on layer 0.
  m.parts[1].pixelsPerUnit = 99.9f;
  m.parts[1].canFloat = true;
  m.modHuman[0].canBlink = false;
  GameObject* t = templateClone("Human");
  ASSERT_TRUE(ModPacker::applyMod(m, *t, materials, "Blue.vyxmod").ok());
  std::vector<Pixel*> px = t->getComponentsInChildren<Pixel>(true);
  ASSERT_EQ(px.size(), 14u);
  EXPECT_EQ(px[1]->pixelsPerUnit, 99);  // truncated
  EXPECT_EQ(px[0]->pixelsPerUnit, 100);
  EXPECT_FALSE(px[0]->canBlink);
  EXPECT_FLOAT_EQ(px[0]->targetColor.g, 0.4f);
  EXPECT_FLOAT_EQ(t->getComponentInChildren<Head>(true)->color.b, 0.9f);
  // The floating layer depends on the kind of mod: 6 for a part of a human, where an object gets
  // 8.
  EXPECT_EQ(px[1]->gameObject().layer(), 6);  // a floating human part
  EXPECT_EQ(px[2]->gameObject().layer(), 0);
  for (Pixel* p : px) {
    ASSERT_TRUE(p->firstSprite && p->secondSprite && p->thirdSprite);
    // The pictures of a limb must have the same width, since they show the same limb in different
    // states; a record that breaks this is refused in the next test.
    EXPECT_EQ(p->secondSprite->texture->width(), p->firstSprite->texture->width());
  }
  // Colliders of the limbs came back on the limbs themselves (the head's mouth keeps its own).
  EXPECT_EQ(t->getComponentsInChildren<HumanController>(true)[0]->gameObject().getComponents<eng::Collider>().size(), 1u);
  EXPECT_EQ(t->getComponent<ModedObjectData>()->id, mod->uniqueId);

  // The placed human lives: limbs start with the mod's pictures.
  GameObject* placed = scene.instantiate(*t, eng::Vec3{0, 5, 0}, 0);
  placed->setActive(true);
  frames(2);
  EXPECT_TRUE(placed->getComponentsInChildren<Pixel>()[0]->canPaint());
}

// A human record is matched to the template by position alone, so any difference in the number of
// limbs, or a missing list, has to fail instead of leaving some limbs unpainted.
TEST_F(ModPackTest, AHumanRecordMustMatchTheTemplatesLimbs) {
  GameObject* h = templateClone("Human");
  mods::PackSettings s;
  s.objectMode = 1;
  s.fileName = "Blue";
  s.physicMaterials = materials;
  s.defaultIconSprite = eng::Sprite::create(picture(8, 8));
  ModObjectN good = *ModPacker::pack(*h, s);
  struct Case {
    const char* what;
    // A plain function pointer is enough because the changes capture nothing; that is also why the
    // last one calls pngText through the class name.
    void (*change)(ModObjectN&);
  } cases[] = {
      {"more parts than limbs", [](ModObjectN& m) { m.parts.push_back(m.parts.back()); }},
      {"fewer parts", [](ModObjectN& m) { m.parts.pop_back(); }},
      {"fewer third pictures", [](ModObjectN& m) { m.modHuman[0].thirdTextures.pop_back(); }},
      {"no human data", [](ModObjectN& m) { m.modHuman.clear(); }},
      {"second picture of another size", [](ModObjectN& m) { m.modHuman[0].secondTextures[3] = ModTest::pngText(3, 3); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case works on its own copy, so the changes do not add up and good stays intact for the
    // last check.
    ModObjectN m = good;
    c.change(m);
    EXPECT_FALSE(ModPacker::applyMod(m, *templateClone("Human"), materials, "Blue.vyxmod").ok());
  }
  // The unchanged record must still apply. Without this, the failures above could come from a
  // record that was never valid.
  EXPECT_TRUE(ModPacker::applyMod(good, *templateClone("Human"), materials, "Blue.vyxmod").ok());
}

TEST_F(ModPackTest, SavingWritesTheFileAndKeepsTheIdentifierUnderTheSameName) {
  GameObject* preview = scene.create("Preview", eng::Templates::holder(scene));
  GameObject* o = editedObject();
  // The object is packed through its parent: ConvertObjectToJson is given the preview and finds
  // the object below it, as the check of objectToConvert shows. The false keeps its local position
  // when it is moved there.
  o->transform().setParent(&preview->transform(), false);
  ModPacker packer;
  mods::PackSettings s;
  s.fileName = "Rock";
  s.physicMaterials = materials;
  s.defaultIconSprite = eng::Sprite::create(picture(6, 5));
  ASSERT_TRUE(packer.ConvertObjectToJson(*preview, s).ok());
  EXPECT_EQ(packer.objectToConvert.get(), o);
  std::string first = readModFile("Rock.vyxmod");
  auto j1 = mods::parseModText(first);
  ASSERT_TRUE(j1.ok());
  EXPECT_TRUE(mods::isCurrentLayout(*j1));
  std::string id = eng::readString(*j1, "uniqueId");
  EXPECT_TRUE(id.starts_with("Rock2"));
  ASSERT_TRUE(packer.ConvertObjectToJson(*preview, s).ok());
  // Saving again under the same name takes the identifier from the file already there, so the mod
  // stays the same mod. A new name, as below, gets a new one.
  EXPECT_EQ(eng::readString(*mods::parseModText(readModFile("Rock.vyxmod")), "uniqueId"), id);
  s.fileName = "Rock2";
  ASSERT_TRUE(packer.ConvertObjectToJson(*preview, s).ok());
  EXPECT_NE(eng::readString(*mods::parseModText(readModFile("Rock2.vyxmod")), "uniqueId"), id);
  // Typed names never leave the mods folder; nothing is written for them.
  for (const char* bad : {"../Saves/x", "a/b", "a\\b", "", ".hidden", "..", "x\n"}) {
    s.fileName = bad;
    EXPECT_FALSE(packer.ConvertObjectToJson(*preview, s).ok()) << bad;
  }
  // "../Saves/x" would have landed in this folder, so its absence shows that nothing was created
  // before the name was refused.
  EXPECT_FALSE(std::filesystem::exists(data / "Saves"));
  int files = 0;
  // The test adds a bool, so a regular file counts as 1 and a folder as 0. The two files are Rock
  // and Rock2.
  for (auto& e : std::filesystem::directory_iterator(data / "Mods")) files += e.is_regular_file();
  EXPECT_EQ(files, 2);
}

TEST_F(ModPackTest, TheBuilderOpensBothLayoutsAndFailsOnText) {
  writeModFile("Rock.vyxmod", mods::writeMod(objectMod({collider(0, {0.5f, 0.5f})})));
  GameObject* a = templateClone("ModObject");
  auto opened = ModPacker::ConvertJsonToObject("Rock.vyxmod", *a, materials);
  ASSERT_TRUE(opened.ok()) << opened.message();
  EXPECT_EQ(opened->fileName, "Rock");
  EXPECT_EQ(opened->type, "Misc");
  EXPECT_FALSE(opened->olderLayout);

  ModObject old;
  old.convertVersion.text = "1.0";
  old.type = "Misc";
  old.icon = png(4, 4);
  old.mainTexture = png(10, 6);
  old.pixelsPerUnit = 100;
  old.canFloat = true;
  old.collidersJson.push_back(mods::writeCollider(collider(0, {0.1f, 0.06f})));
  // The name has two dots on purpose. It is cut at the first one, so both the opened name and the
  // identifier become "Old" and not "Old.one".
  writeModFile("Old.one.vyxmod", mods::writeMod(old));
  GameObject* b = templateClone("ModObject");
  auto openedOld = ModPacker::ConvertJsonToObject("Old.one.vyxmod", *b, materials);
  ASSERT_TRUE(openedOld.ok()) << openedOld.message();
  EXPECT_TRUE(openedOld->olderLayout);
  EXPECT_EQ(openedOld->fileName, "Old");
  EXPECT_EQ(b->layer(), 8);
  EXPECT_EQ(b->getComponent<ModedObjectData>()->id, "Old");
  // The record sets no picture size, so the width of 10 can only come from the PNG itself.
  EXPECT_EQ(b->getComponent<eng::SpriteRenderer>()->sprite->texture->width(), 10);

  writeModFile("Text.vyxmod", "hello");
  EXPECT_FALSE(ModPacker::ConvertJsonToObject("Text.vyxmod", *templateClone("ModObject"), materials).ok());
  // The builder takes a file name and not a path, so a name that leads out of the mods folder has
  // to fail as well.
  EXPECT_FALSE(ModPacker::ConvertJsonToObject("../Text.vyxmod", *templateClone("ModObject"), materials).ok());
}

TEST_F(ModPackTest, MovingTheOldFolderLosesNoFile) {
  std::filesystem::create_directories(data / "mod");
  ASSERT_TRUE(eng::writeFileAtomic(data / "mod" / "A.vyxmod", "new A").ok());
  ASSERT_TRUE(eng::writeFileAtomic(data / "mod" / "B.vyxmod", "old B").ok());
  ASSERT_TRUE(eng::writeFileAtomic(data / "mod" / "notes.txt", "notes").ok());
  std::filesystem::create_directories(data / "mod" / "sub");
  writeModFile("B.vyxmod", "B already here");
  // Three files are moved: A, B under a new name, and the text file, which is taken along although
  // it is no mod. The sub-folder is not counted.
  EXPECT_EQ(mods::moveOldModFolder(), 3);
  EXPECT_EQ(readModFile("A.vyxmod"), "new A");
  EXPECT_EQ(readModFile("B.vyxmod"), "B already here");
  // When a name is taken, the moved file gets a number before its extension and the file already
  // in place stays as it is. The order matters to the player, whose newer file keeps its name.
  EXPECT_EQ(readModFile("B (2).vyxmod"), "old B");
  EXPECT_EQ(readModFile("notes.txt"), "notes");
  // The folder with the sub-folder in it stays; nothing was deleted.
  EXPECT_TRUE(std::filesystem::exists(data / "mod" / "sub"));
  // The sub-folder is empty, so a plain remove is enough. It was the last thing that kept the old
  // folder alive.
  std::filesystem::remove(data / "mod" / "sub");
  // A second call finds no files and returns 0, but it still removes the old folder, which is now
  // empty.
  EXPECT_EQ(mods::moveOldModFolder(), 0);
  EXPECT_FALSE(std::filesystem::exists(data / "mod"));
}

}  // namespace
