// The builder's workspace as a player meets it: saving with the overwrite question, opening saved
// mods of both layouts, human edits limb by limb, the stage under one and two fingers, the step
// bar, and the older mods folder moved at start.
#include <algorithm>

#include "../mods/ModFixture.h"
#include "files/OpenConfirmation.h"
#include "humans/Head.h"
#include "humans/HumanController.h"
#include "modbuilder/CameraMovementForModMenu.h"
#include "modbuilder/ModBuilderScene.h"
#include "modbuilder/ModMenuGlobalSettings.h"
#include "modbuilder/OpenBuilderPrefab.h"
#include "modbuilder/Steps.h"
#include "mods/ModFiles.h"
#include "platform/gui/Graphic.h"
#include "platform/gui/InputField.h"
#include "platform/gui/Selectable.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"

using eng::GameObject;
using eng::Vec2;
using eng::Vec3;

namespace {

// Keeps the shared fields of ModMenuGlobalSettings and the touch input from leaking between tests,
// and drives the builder by object name. The helpers read either the builder's shared fields or
// the files on disk, so a check can tell what is being edited apart from what has been saved.
class WorkspaceTest : public ModTest {
 protected:
  // The templates are loaded last because ModTest::SetUp resets the template store; loaded any
  // earlier, they would be gone before the builder asks for a crate or a human.
  void SetUp() override {
    ModTest::SetUp();
    eng::Input::reset();
    loadTemplates();
  }
  // Undone in reverse: the scene goes first, while the shared settings its objects may still use
  // are in place, and the base class removes the data folder last.
  void TearDown() override {
    scene.clear();
    ModMenuGlobalSettings::resetShared();
    eng::Input::reset();
    ModTest::TearDown();
  }
  /// The builder scene, as the main menu's button opens it.
  void start() {
    modbuilder::buildModBuilder(scene);
    frames(1);
  }
  // Presses a button through its component rather than by a touch. It returns false when no object
  // has that name, when the object has no Button, or when the button refuses the press. A frame
  // runs in every case, so the caller checks the scene after the press has had time to act.
  bool press(const std::string& name) {
    GameObject* o = scene.find(name);
    auto* b = o ? o->getComponent<eng::Button>() : nullptr;
    bool pressed = b && b->press();
    frames(1);
    return pressed;
  }
  bool shown(const std::string& name) { return scene.find(name) != nullptr; }
  GameObject* edited() { return ModMenuGlobalSettings::selectedObject.get(); }
  // The first child of the preview holder, or null when the holder is gone or empty. For an object
  // this is the item being edited; for a human it is the whole body, while edited() is one limb of
  // it.
  GameObject* previewItem() {
    GameObject* p = ModMenuGlobalSettings::preview.get();
    return p && p->transform().childCount() > 0 ? &p->transform().child(0)->gameObject() : nullptr;
  }
  /// The colliders of the saved file's first part (-1 when the file does not read).
  int savedColliders(const std::string& file) {
    // Read back from disk, not from the builder, so the count shows what was really written. A
    // missing file reads as empty text and ends up as -1 like a broken one.
    auto j = mods::parseModText(readModFile(file));
    if (!j) return -1;
    auto m = mods::readModObjectN(*j);
    if (!m || m->parts.empty()) return -1;
    return int(m->parts[0].collidersJson.size());
  }
  // Text set from code ends no edit by itself here, so onEndEdit is invoked by hand to pass the
  // name on as a finished edit would. The File tab is left open, so a test that wants another tab
  // has to press it afterwards.
  void typeName(const std::string& name) {
    ASSERT_TRUE(press("FileTabButton"));
    auto* f = scene.find("FileName")->getComponent<eng::InputField>();
    ASSERT_TRUE(f);
    f->setText(name);
    f->onEndEdit.invoke(name);
  }
  eng::Camera& camera() { return *ModMenuGlobalSettings::mainCamera.get(); }
  // Touches are injected in screen coordinates while limbs are placed in world ones. The result
  // depends on where the camera is and how far it is zoomed at the time of the call, so work it
  // out just before the touch.
  Vec2 screenOf(Vec2 world) { return camera().worldToScreen(world); }
  std::vector<std::string> stepNames() {
    std::vector<std::string> out;
    // The list may hold references to buttons that are already destroyed; those give null and are
    // skipped, so the names are those of living buttons.
    for (auto& b : ModMenuGlobalSettings::steps->buttons)
      if (GameObject* o = b.get()) out.push_back(o->name);
    return out;
  }
  static float alpha(GameObject& o) { return o.getComponent<eng::SpriteRenderer>()->color.a; }
  /// A human mod packed from the human template, as the builder saves one.
  void writeHumanMod(const std::string& name) {
    // The clone is inactive and stays under the templates' holder until TearDown clears the scene,
    // so it cannot be taken for the human opened later in the preview.
    GameObject* h = templateClone("Human");
    ASSERT_TRUE(h);
    mods::PackSettings s;
    // Mode 1 is the human mode, the value the tests later expect in objectMode once the file is
    // opened.
    s.objectMode = 1;
    s.fileName = name;
    s.type = "Humans";
    s.category = "Humans";
    s.physicMaterials = materials;
    s.defaultIconSprite = eng::Sprite::create(picture(8, 8));
    auto mod = ModPacker::pack(*h, s);
    ASSERT_TRUE(mod.ok()) << mod.message();
    writeModFile(name + ".vyxmod", mods::writeMod(*mod));
  }
};

TEST_F(WorkspaceTest, SavingAsksBeforeReplacingAFileAndNoKeepsTheOldOne) {
  start();
  ASSERT_TRUE(press("TemplateCrate"));
  ASSERT_TRUE(press("CollidersTabButton"));
  ASSERT_TRUE(press("AddCollider"));
  typeName("Box");
  EXPECT_EQ(ModMenuGlobalSettings::fileName, "Box");
  // No icon has been chosen at this point, which gives the check after saving its meaning: the
  // icon found there was set by the save.
  EXPECT_FALSE(ModMenuGlobalSettings::iconSprite);
  ASSERT_TRUE(press("SaveButton"));
  EXPECT_FALSE(shown("OverwriteQuestion")) << "a new name is saved without a question";
  // One collider comes with the crate and one from the press on AddCollider, so the first save
  // holds 2.
  EXPECT_EQ(savedColliders("Box.vyxmod"), 2);
  EXPECT_TRUE(ModMenuGlobalSettings::iconSprite) << "the default icon became the chosen one";

  // Saved again under the same name: the question comes, and the file waits for the answer.
  ASSERT_TRUE(press("CollidersTabButton"));
  ASSERT_TRUE(press("AddCollider"));
  ASSERT_TRUE(press("SaveButton"));
  ASSERT_TRUE(shown("OverwriteQuestion"));
  // The edited crate now has 3 colliders while the file still has 2. The differing counts are what
  // show whether the file was written before the answer came.
  EXPECT_EQ(savedColliders("Box.vyxmod"), 2);
  ASSERT_TRUE(press("OverwriteNo"));
  EXPECT_FALSE(shown("OverwriteQuestion"));
  EXPECT_EQ(savedColliders("Box.vyxmod"), 2) << "no keeps the old file";

  // Yes replaces it, and the registry forgets the old mod so the next pass loads the new file.
  GameObject* old = scene.create("OldBoxTemplate", eng::Templates::holder(scene));
  SpawnButtonsList::modedObjects.push_back(ModedObject{"Box", "Box1", "Other", "", "Misc", old, nullptr});
  // An entry with another name, to show that replacing Box drops its own record and leaves the
  // rest of the registry alone.
  SpawnButtonsList::modedObjects.push_back(ModedObject{"Other", "Other1", "Other", "", "Misc", nullptr, nullptr});
  ASSERT_TRUE(press("SaveButton"));
  ASSERT_TRUE(press("OverwriteYes"));
  EXPECT_FALSE(shown("OverwriteQuestion"));
  EXPECT_EQ(savedColliders("Box.vyxmod"), 3);
  ASSERT_EQ(SpawnButtonsList::modedObjects.size(), 1u);
  EXPECT_EQ(SpawnButtonsList::modedObjects[0].name, "Other");
  // The object is looked for one frame later, which leaves time for a destruction put off to the
  // end of a frame.
  frames(1);
  EXPECT_EQ(scene.find("OldBoxTemplate"), nullptr);

  // A name that cannot be a file is refused on the banner; nothing is written.
  typeName("../Saves/x");
  ASSERT_TRUE(press("SaveButton"));
  // Taken from the Mods folder, ../Saves/x would land in data/Saves. The fixture makes no such
  // folder, so finding it would mean the name had been used as a path.
  EXPECT_FALSE(std::filesystem::exists(data / "Saves"));
}

TEST_F(WorkspaceTest, TheOpenChooserListsModsWithIconsAndOpensBothLayoutsAsObjectEdits) {
  writeModFile("Rock.vyxmod", mods::writeMod(objectMod({collider(0, {0.5f, 0.5f}), collider(1, {0.2f, 0.2f})})));
  // The older layout has no parts: the picture, its scale and the colliders stand directly in the
  // record, and convertVersion is text instead of the number 2.
  ModObject old;
  old.convertVersion.text = "1.0";
  old.type = "Props";
  old.category = "Wood";
  old.icon = png(4, 4);
  old.iconWidth = old.iconHeight = 4;
  old.mainTexture = png(10, 6);
  old.pixelsPerUnit = 100;
  old.canFloat = true;
  old.collidersJson.push_back(mods::writeCollider(collider(0, {0.1f, 0.06f})));
  // The extra dot is deliberate. The shown name ends at the first dot, so Old.one.vyxmod gets the
  // button OpenModOld and later the file name Old.
  writeModFile("Old.one.vyxmod", mods::writeMod(old));
  writeModFile("Text.vyxmod", "hello");
  start();
  ASSERT_TRUE(press("OpenButton"));
  ASSERT_TRUE(shown("SelectPrefabLoaded"));
  EXPECT_FALSE(shown("SelectPrefab")) << "one chooser at a time";
  ASSERT_TRUE(shown("OpenModRock"));
  ASSERT_TRUE(shown("OpenModOld"));
  EXPECT_FALSE(shown("OpenModText")) << "a file that is not a mod is not offered";
  GameObject* button = scene.find("OpenModRock");
  // Reaches the icon by position, the second child of the button's first child, so a change in the
  // order of the button's children breaks this line.
  auto* icon = button->transform().child(0)->child(1)->gameObject().getComponent<eng::UiImage>();
  ASSERT_TRUE(icon);
  EXPECT_TRUE(eng::Sprites::has(icon->sprite)) << "the button shows the mod's icon";

  // Set to the human mode beforehand, so the 0 expected after opening must come from the opening
  // itself and not from a value left over.
  ModMenuGlobalSettings::objectMode = 1;
  ASSERT_TRUE(press("OpenModOld"));
  GameObject* item = edited();
  ASSERT_TRUE(item);
  EXPECT_EQ(item, previewItem());
  EXPECT_EQ(ModMenuGlobalSettings::objectMode, 0) << "an older-layout file opens as an object";
  EXPECT_EQ(item->layer(), 8) << "filled through the older layout (it floats)";
  // The main picture is 10 pixels wide and the icon 4, so this width also shows that the two
  // pictures were not mixed up.
  EXPECT_EQ(item->getComponent<eng::SpriteRenderer>()->sprite->texture->width(), 10);
  EXPECT_EQ(ModMenuGlobalSettings::fileName, "Old");
  EXPECT_EQ(ModMenuGlobalSettings::fileType, "Props");
  EXPECT_EQ(ModMenuGlobalSettings::category, "Wood");
  EXPECT_TRUE(ModMenuGlobalSettings::iconSprite);
  EXPECT_TRUE(ModMenuGlobalSettings::canDragCamera);
  EXPECT_FALSE(shown("SelectPrefabLoaded"));
  // Bodies are static while edited; a dynamic one would fall or be pushed away from the place
  // where the player is working on it. The search includes inactive children.
  for (auto* rb : item->getComponentsInChildren<eng::Rigidbody2D>(true)) {
    EXPECT_EQ(rb->bodyType(), eng::BodyType::Static);
  }

  // While it is edited, neither chooser starts a second edit.
  ASSERT_TRUE(press("OpenButton"));
  // The result of the press is ignored on purpose: whether the button refuses or its action does
  // nothing, the item being edited must stay the same. The same goes for TemplateCrate below.
  press("OpenModRock");
  EXPECT_EQ(edited(), item);
  ASSERT_TRUE(press("NewButton"));
  press("TemplateCrate");
  EXPECT_EQ(edited(), item);
  EXPECT_EQ(ModMenuGlobalSettings::preview->transform().childCount(), 1);

  ASSERT_TRUE(press("CloseButton"));
  EXPECT_EQ(previewItem(), nullptr);
  ASSERT_TRUE(press("OpenButton"));
  ASSERT_TRUE(press("OpenModRock"));
  ASSERT_TRUE(edited());
  EXPECT_EQ(edited()->getComponents<eng::Collider>().size(), 2u);
  EXPECT_EQ(ModMenuGlobalSettings::fileName, "Rock");
  // The collider outlines show with their tab only, and never outlive the item.
  ASSERT_TRUE(press("CollidersTabButton"));
  frames(1);
  EXPECT_TRUE(shown("ColliderOutline0") && shown("ColliderOutline1"));
  ASSERT_TRUE(press("FileTabButton"));
  frames(1);
  EXPECT_FALSE(shown("ColliderOutline0") || shown("ColliderOutline1"));
  ASSERT_TRUE(press("CollidersTabButton"));
  frames(1);
  // Closed with the Colliders tab still open, which is the case where outlines could be left
  // behind, since no change of tab has removed them.
  ASSERT_TRUE(press("CloseButton"));
  frames(1);
  EXPECT_FALSE(shown("ColliderOutline0") || shown("ColliderOutline1"));
}

TEST_F(WorkspaceTest, AHumanModOpensAtTheWorldCanvasAndATapPicksTheLimbToEdit) {
  writeHumanMod("Guy");
  start();
  // Moved off the origin so that a human placed at (0, 0) by mistake would fail the two position
  // checks below.
  ModMenuGlobalSettings::worldCanvas->transform().setPosition(Vec3{0.5f, -0.25f, 0});
  ASSERT_TRUE(press("OpenButton"));
  ASSERT_TRUE(press("OpenModGuy"));
  GameObject* human = previewItem();
  ASSERT_TRUE(human);
  EXPECT_EQ(ModMenuGlobalSettings::objectMode, 1);
  EXPECT_NEAR(human->transform().position2().x, 0.5f, 1e-4);
  EXPECT_NEAR(human->transform().position2().y, -0.25f, 1e-4);
  GameObject* head = &human->transform().child(0)->gameObject();
  ASSERT_TRUE(head->getComponent<Head>());
  EXPECT_EQ(edited(), head) << "the first limb is edited";
  int opaque = 0;
  for (auto* sr : human->getComponentsInChildren<eng::SpriteRenderer>(true)) {
    // Adds 1 for a renderer whose alpha is exactly 1. Together with the 0.3 expected of the
    // others, a total of 1 means that the head alone is opaque.
    opaque += sr->color.a == 1;
    if (&sr->gameObject() != head) {
      EXPECT_FLOAT_EQ(sr->color.a, 0.3f) << sr->gameObject().name;
    }
  }
  EXPECT_EQ(opaque, 1) << "only the first limb is fully opaque";
  EXPECT_EQ(ModMenuGlobalSettings::fileName, "Guy");
  EXPECT_EQ(ModMenuGlobalSettings::steps->builtMode, 1) << "the step bar is the human's";
  for (auto* rb : human->getComponentsInChildren<eng::Rigidbody2D>(true)) {
    EXPECT_EQ(rb->bodyType(), eng::BodyType::Static);
  }

  // A tap on another limb picks it: it sits at the world canvas, whatever the human's size and
  // turn, and the open tab closes.
  human->transform().setLocalScale(Vec3{0.8f, 0.8f, 1});
  human->transform().setRotation(15);
  ASSERT_TRUE(press("FileTabButton"));
  auto* holder = ModMenuGlobalSettings::builder->getComponent<OpenBuilderPrefab>();
  ASSERT_TRUE(holder->thisTab);
  GameObject* target = nullptr;
  for (auto* c : human->getComponentsInChildren<HumanController>(true))
    if (c->gameObject().name == "LowerLegL") target = &c->gameObject();
  ASSERT_TRUE(target);
  frames(1);
  Vec2 at = target->transform().position2();
  // Limbs overlap, so the collider found at the lower leg's position may belong to a neighbour.
  // The test therefore follows whichever limb the physics query returns and demands only that it
  // is not the head, which is already being edited.
  eng::Collider* hit = eng::Physics2D::overlapPoint(at);
  ASSERT_TRUE(hit);
  GameObject* picked = &hit->gameObject();
  ASSERT_NE(picked, head);
  ASSERT_TRUE(picked->getComponent<eng::SpriteRenderer>()) << picked->name;
  // Picking takes two steps: the touch marks a candidate at alpha 0.6, and lifting the finger at
  // the same place makes it the edited limb at alpha 1 and dims the former one to 0.3.
  eng::Input::injectTouch(0, eng::TouchPhase::Began, screenOf(at));
  frames(1);
  EXPECT_FLOAT_EQ(alpha(*picked), 0.6f) << "the candidate shows under the finger";
  eng::Input::injectTouch(0, eng::TouchPhase::Ended, screenOf(at));
  frames(2);
  EXPECT_EQ(edited(), picked);
  EXPECT_FLOAT_EQ(alpha(*picked), 1);
  EXPECT_FLOAT_EQ(alpha(*head), 0.3f);
  Vec2 canvas = ModMenuGlobalSettings::worldCanvas->transform().position2();
  EXPECT_NEAR(picked->transform().position2().x, canvas.x, 1e-3);
  EXPECT_NEAR(picked->transform().position2().y, canvas.y, 1e-3);
  EXPECT_FALSE(holder->thisTab) << "tabs reopen for the new limb";
  ASSERT_TRUE(press("FileTabButton"));
  // The holder keeps a selected object of its own next to the shared one. Opening a tab after the
  // pick must point it at the new limb, or the tab would go on editing the head.
  EXPECT_EQ(holder->selectedObject.get(), picked);

  // A finger that moves is a drag, not a pick.
  GameObject* before = edited();
  // Read after the pick, because the pick moved the limbs to bring the chosen one to the canvas;
  // an earlier position could miss the head.
  Vec2 headAt = head->transform().position2();
  eng::Input::injectTouch(0, eng::TouchPhase::Began, screenOf(headAt));
  frames(1);
  // 40 pixels sideways is enough to drop the candidate. The head must also be back at 0.3
  // afterwards, not left at the candidate's 0.6.
  eng::Input::injectTouch(0, eng::TouchPhase::Moved, screenOf(headAt) + Vec2{40, 0});
  frames(1);
  eng::Input::injectTouch(0, eng::TouchPhase::Ended, screenOf(headAt) + Vec2{40, 0});
  frames(2);
  EXPECT_EQ(edited(), before);
  EXPECT_FLOAT_EQ(alpha(*head), 0.3f);
}

TEST_F(WorkspaceTest, APinchEndingWithOneFingerDownDoesNotPanUntilAllFingersLift) {
  start();
  // An item has to be open first: the end of this test shows that the stage does not follow a
  // finger without one.
  ASSERT_TRUE(press("TemplateCrate"));
  GameObject* stage = scene.find("Stage");
  ASSERT_TRUE(stage);
  Vec2 a{900, 300}, b{1100, 300};
  eng::Input::injectTouch(0, eng::TouchPhase::Began, a);
  eng::Input::injectTouch(1, eng::TouchPhase::Began, b);
  frames(1);
  // The fingers go from 200 to 300 pixels apart, and a smaller orthographic size means a closer
  // view. The second finger ends at x = 1200, still inside the screen of 1280.
  eng::Input::injectTouch(1, eng::TouchPhase::Moved, b + Vec2{100, 0});
  frames(1);
  float size = camera().orthographicSize;
  EXPECT_LT(size, ModMenuGlobalSettings::defaultCameraSize) << "fingers apart zoom in";
  eng::Input::injectTouch(1, eng::TouchPhase::Ended, b + Vec2{100, 0});
  frames(1);
  // Taken after the pinch, so whatever the pinch itself did to the stage does not count as
  // panning.
  Vec2 was = stage->transform().position2();
  eng::Input::injectTouch(0, eng::TouchPhase::Moved, a + Vec2{-200, 80});
  frames(1);
  EXPECT_EQ(stage->transform().position2(), was) << "the finger left from a pinch does not pan";
  // Lifting the last finger ends the pinch state; the two frames let that be noticed before the
  // next touch begins.
  eng::Input::injectTouch(0, eng::TouchPhase::Ended, a + Vec2{-200, 80});
  frames(2);
  // With every finger lifted, one finger drags the stage again, and never past x = 10.
  eng::Input::injectTouch(0, eng::TouchPhase::Began, a);
  frames(1);
  eng::Input::injectTouch(0, eng::TouchPhase::Moved, a + Vec2{-100, 0});
  frames(1);
  EXPECT_LT(stage->transform().position2().x, was.x);
  // Far more than any screen width, so the stage must run into its limit and stop at exactly 10.
  eng::Input::injectTouch(0, eng::TouchPhase::Moved, a + Vec2{100000, 0});
  frames(1);
  EXPECT_FLOAT_EQ(stage->transform().position2().x, 10);
  eng::Input::injectTouch(0, eng::TouchPhase::Ended, a);
  frames(1);
  // Closing the item: the stage no longer follows a finger.
  ASSERT_TRUE(press("CloseButton"));
  // Taken anew after closing, since the drag above left the stage at its limit.
  was = stage->transform().position2();
  eng::Input::injectTouch(0, eng::TouchPhase::Began, a);
  frames(1);
  eng::Input::injectTouch(0, eng::TouchPhase::Moved, a + Vec2{-150, 0});
  frames(1);
  EXPECT_EQ(stage->transform().position2(), was);
}

TEST_F(WorkspaceTest, TheStepBarIsRebuiltForEachObjectMode) {
  start();
  ASSERT_TRUE(press("TemplateCrate"));
  std::vector<std::string> object = stepNames();
  ASSERT_FALSE(object.empty());
  EXPECT_EQ(object.back(), "SaveButton");
  EXPECT_NE(std::find(object.begin(), object.end(), "CollidersTabButton"), object.end());
  ASSERT_TRUE(press("CloseButton"));
  ASSERT_TRUE(press("TemplateHuman"));
  EXPECT_EQ(ModMenuGlobalSettings::objectMode, 1);
  EXPECT_EQ(ModMenuGlobalSettings::steps->builtMode, 1);
  EXPECT_EQ(stepNames().back(), "SaveButton");
  // Both modes have a button of this name, so a count of 1 shows that the object's bar was removed
  // and not merely covered by the human's.
  EXPECT_EQ(scene.findAll("SaveButton").size(), 1u) << "the object's buttons went";

  // Steps of their own per mode, each running its action.
  GameObject* barObj = scene.create("TestSteps");
  auto* bar = barObj->addComponent<Steps>();
  int ran = 0;
  // The actions hold a reference to the local variable ran, so they may run only while this test's
  // body does.
  bar->objectSteps = {{"StepA", "A", [&ran] { ran = 1; }}};
  bar->humanSteps = {{"StepB", "B", [&ran] { ran = 2; }}, {"StepC", "C", [&ran] { ran = 3; }}};
  struct Case {
    int mode;
    std::vector<std::string> names;
    // The last case goes back to mode 0, which catches a bar that builds its buttons once and
    // cannot make StepA again after the human steps replaced it.
    int runs;
  } cases[] = {{0, {"StepA"}, 1}, {1, {"StepB", "StepC"}, 2}, {0, {"StepA"}, 1}};
  for (const Case& c : cases) {
    ModMenuGlobalSettings::objectMode = c.mode;
    // SetSteps takes the mode from the shared setting, so objectMode must be assigned before the
    // call. The frame after it lets the old buttons go before the children are counted.
    bar->SetSteps();
    frames(1);
    std::vector<std::string> names;
    for (auto& b : bar->buttons) names.push_back(b->name);
    EXPECT_EQ(names, c.names) << "mode " << c.mode;
    EXPECT_EQ(barObj->transform().childCount(), int(c.names.size())) << "the other mode's buttons went";
    // Cleared so that a value left by the preceding case cannot pass. In mode 1 StepB is pressed
    // and must leave 2; a 3 would mean that StepC's action was tied to the wrong button.
    ran = 0;
    ASSERT_TRUE(press(c.names[0]));
    EXPECT_EQ(ran, c.runs);
  }
}

TEST_F(WorkspaceTest, TheOlderModsFolderIsMovedAtBuilderStartAndTheBuilderStartsAnyway) {
  std::filesystem::create_directories(data / "mod");
  ASSERT_TRUE(eng::writeFileAtomic(data / "mod" / "A.vyxmod", mods::writeMod(objectMod())).ok());
  ASSERT_TRUE(eng::writeFileAtomic(data / "mod" / "B.vyxmod", mods::writeMod(objectMod())).ok());
  // The fixture has already made an empty Mods folder. It is removed so that the builder starts as
  // it would for a player who has the older folder alone.
  std::filesystem::remove_all(data / "Mods");
  start();
  EXPECT_TRUE(std::filesystem::exists(data / "Mods" / "A.vyxmod"));
  EXPECT_TRUE(std::filesystem::exists(data / "Mods" / "B.vyxmod"));
  EXPECT_FALSE(std::filesystem::exists(data / "mod"));
  // The shared fields were set all the same: the moved mods open.
  ASSERT_TRUE(ModMenuGlobalSettings::preview);
  ASSERT_TRUE(press("OpenButton"));
  EXPECT_TRUE(shown("OpenModA"));
  EXPECT_TRUE(shown("OpenModB"));
}

}  // namespace
