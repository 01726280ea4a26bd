/*
 * Works the mod builder through its own buttons, dropdowns and text fields, and checks what they
 * do to the edited object and to the static fields of ModMenuGlobalSettings. A test first presses
 * a template button to start an edit, lets one or two frames pass so that the interface can
 * rebuild its rows and finish removals, then reads the results. Those static fields outlive a
 * scene, so the tests rely on the base fixture to reset them between runs.
 */
#include <gtest/gtest.h>

#include "modbuilder/BuilderFixture.h"

#include "modbuilder/ColliderPreviewResizer.h"
#include "modbuilder/CollidersInObject.h"
#include "modbuilder/ColliderEdit.h"
#include "modbuilder/ModBuilderScene.h"
#include "modbuilder/ModMenuGlobalSettings.h"
#include "modbuilder/OpenBuilderPrefab.h"
#include "modbuilder/SelectColliderSettingsByDropdown.h"
#include "modbuilder/SpawnModPrefab.h"
#include "platform/assets/Templates.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/gui/Dropdown.h"
#include "platform/gui/InputField.h"
#include "platform/gui/Selectable.h"
#include "platform/input/Input.h"
#include "platform/io/Json.h"
#include "platform/io/Files.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsMaterial.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"
#include "world/GlobalSetting.h"

using namespace eng;

namespace {

// Gives the base fixture a fixed random seed, so that the builder starts the same way in each run.
class BuilderSceneTest : public builder_test::BuilderTest {
 protected:
  BuilderSceneTest() : BuilderTest(9) {}
};

TEST_F(BuilderSceneTest, ATemplateStartsAnEditThatHoldsStillAndASecondTapChangesNothing) {
  // A leftover name from an earlier edit; starting from a template has to replace it with
  // "Untitled".
  ModMenuGlobalSettings::fileName = "Old";
  ASSERT_TRUE(press("TemplateCrate"));
  frame();
  GameObject* item = edited();
  ASSERT_TRUE(item);
  EXPECT_EQ(item->transform().parent(), &ModMenuGlobalSettings::preview->transform());
  EXPECT_EQ(ModMenuGlobalSettings::fileName, "Untitled");
  EXPECT_EQ(ModMenuGlobalSettings::objectMode, 0);
  EXPECT_TRUE(ModMenuGlobalSettings::canDragCamera);
  // The argument true includes inactive children, so a hidden part with a moving body would be
  // noticed too.
  for (Rigidbody2D* rb : item->getComponentsInChildren<Rigidbody2D>(true)) EXPECT_EQ(rb->bodyType(), BodyType::Static);
  // The result of the press is ignored on purpose: what counts is that the edited object and the
  // number of previews stay the same.
  press("TemplateBarrel");
  frame();
  EXPECT_EQ(edited(), item) << "a second template while editing changes nothing";
  EXPECT_EQ(ModMenuGlobalSettings::preview->transform().childCount(), 1);
  press("CloseButton");
  frame();
  EXPECT_EQ(ModMenuGlobalSettings::preview->transform().childCount(), 0);
  EXPECT_FALSE(ModMenuGlobalSettings::canDragCamera);
  // Closing ends the edit, so the template that was refused before can be used now.
  EXPECT_TRUE(press("TemplateBarrel"));
}

TEST_F(BuilderSceneTest, TheColliderTabListsRowsAndSwitchesAShapeInItsPlace) {
  ASSERT_TRUE(press("TemplateCrate"));
  frame();
  GameObject* item = edited();
  ASSERT_TRUE(item);
  // The crate brings its own colliders, so later counts are compared with this number and not with
  // a fixed one.
  size_t before = modbuilder::collidersOf(*item).size();
  ASSERT_GE(before, 1u);
  ASSERT_TRUE(press("CollidersTabButton"));
  frames(2);
  auto* list = scene.find("ColliderTab")->getComponent<CollidersInObject>();
  ASSERT_TRUE(list);
  EXPECT_EQ(list->rows.size(), before);
  ASSERT_TRUE(press("AddCollider"));
  frames(2);
  ASSERT_EQ(list->rows.size(), before + 1);
  EXPECT_GE(ModMenuGlobalSettings::colliderColors.size(), before + 1) << "one colour per row";
  SelectColliderSettingsByDropdown* row = list->rows.back().get();
  ASSERT_TRUE(row);
  ASSERT_TRUE(row->thisColliderSelectBox.get());
  EXPECT_FALSE(row->thisColliderSelectBox->locked) << "a new row's handles show";
  EXPECT_EQ(row->thisColliderSelectBox->handlePositions().size(), 4u) << "a box has four corner handles";
  {
    // Dragging the top-right corner far past the bottom-left one stops at a 5-unit square.
    auto pos = row->thisColliderSelectBox->handlePositions();
    // Handle 0 is the top-right corner and handle 2 the bottom-left one. The target lies 3 beyond
    // it on both axes, which would turn the box inside out; the size stops at 0.05 instead.
    row->thisColliderSelectBox->dragHandleTo(0, pos[0], pos[2] - Vec2{3, 3});
    auto* b = dynamic_cast<BoxCollider2D*>(row->coll.get());
    ASSERT_TRUE(b);
    EXPECT_NEAR(b->size().x, 0.05f, 1e-5);
    EXPECT_NEAR(b->size().y, 0.05f, 1e-5);
  }
  // The dropdown index is also the index into physicMaterials, so entry 3 must give the name
  // stored there.
  row->dropdownMaterial->setValue(3);
  std::string material = ModMenuGlobalSettings::physicMaterials[3];
  EXPECT_EQ(row->coll->materialName(), material);
  row->dropdown->setValue(modbuilder::kCapsule);
  frames(2);
  // Changing the shape replaces the collider component, so the list is fetched again. The new one
  // must be last, keep the material chosen before and be the one the row now points to.
  auto now = modbuilder::collidersOf(*item);
  ASSERT_EQ(now.size(), before + 1);
  EXPECT_EQ(modbuilder::shapeOf(*now.back()), modbuilder::kCapsule);
  EXPECT_EQ(now.back()->materialName(), material);
  EXPECT_EQ(row->coll.get(), now.back());
  // Typed numbers; a word is not a number and changes nothing.
  row->fields[2]->setText("0.8");
  row->fields[3]->setText("0.3");
  // Fields 2 and 3 hold width and height. Setting the text alone changes nothing on the collider
  // until this call reads the fields.
  row->SetFromFields();
  auto* cap = static_cast<CapsuleCollider2D*>(now.back());
  EXPECT_NEAR(cap->size().x, 0.8f, 1e-5);
  EXPECT_NEAR(cap->size().y, 0.3f, 1e-5);
  row->fields[2]->setText("wide");
  row->SetFromFields();
  EXPECT_NEAR(cap->size().x, 0.8f, 1e-5) << "a word changes nothing";
  // Removing the row takes its collider with it, which brings both counts back to where they
  // started.
  row->RemoveCollider();
  frames(2);
  EXPECT_EQ(modbuilder::collidersOf(*item).size(), before);
  EXPECT_EQ(list->rows.size(), before);
}

TEST_F(BuilderSceneTest, ResettingTheFileSettingsPutsBackTheDefaults) {
  ModMenuGlobalSettings::fileName = "Sword";
  ModMenuGlobalSettings::fileType = "Weapons";
  ModMenuGlobalSettings::category = "Custom";
  ModMenuGlobalSettings::customCategory = "rifles";
  ASSERT_TRUE(press("ResetButton"));
  EXPECT_EQ(ModMenuGlobalSettings::fileName, "Untitled");
  EXPECT_EQ(ModMenuGlobalSettings::fileType, "Misc");
  EXPECT_EQ(ModMenuGlobalSettings::category, "Other");
  EXPECT_EQ(ModMenuGlobalSettings::customCategory, "");
  // The file tab: the category "Custom" with a typed Rifles stores rifles.
  ASSERT_TRUE(press("TemplateCrate"));
  frame();
  ASSERT_TRUE(press("FileTabButton"));
  frame();
  auto* type = scene.find("TypeDropdown")->getComponent<Dropdown>();
  auto* category = scene.find("CategoryDropdown")->getComponent<Dropdown>();
  auto* custom = scene.find("CustomCategory")->getComponent<InputField>();
  ASSERT_TRUE(type && category && custom);
  EXPECT_EQ(type->captionString(), "Misc");
  EXPECT_EQ(category->captionString(), "Other");
  // The position of "Weapons" is looked up by its text, so the test does not depend on the order
  // of the list; -1 means it was not found and stops the test.
  int weapons = -1;
  for (int i = 0; i < int(type->options.size()); ++i)
    if (type->options[size_t(i)] == "Weapons") weapons = i;
  ASSERT_GE(weapons, 0);
  type->setValue(weapons);
  // "Custom" is the last entry, so the index is taken from the end.
  category->setValue(int(category->options.size()) - 1);
  custom->setText("Rifles");
  // Setting the text does not count as finishing the input, so the event is raised by hand. The
  // handler stores the name in lower case: "Rifles" becomes "rifles".
  custom->onEndEdit.invoke("Rifles");
  EXPECT_EQ(ModMenuGlobalSettings::fileType, "Weapons");
  EXPECT_EQ(ModMenuGlobalSettings::category, "Custom");
  EXPECT_EQ(ModMenuGlobalSettings::customCategory, "rifles");
  // The type list is the spawn menu's, each with "Custom" last.
  const auto& types = modbuilder::typeCategories();
  ASSERT_FALSE(types.empty());
  for (const auto& t : types) {
    // "Saves" must not be offered as a type for a mod.
    EXPECT_NE(t.name, "Saves");
    EXPECT_EQ(t.categories.back(), "Custom");
  }
}

}  // namespace
