#pragma once
/// ModMenuGlobalSettings: the mod builder's shared settings. Its scene fields ending in "Public"
/// are copied, when it is created, into the process-wide fields of the same name that every
/// builder component reads; the file settings (name, type, category, icon) live here between
/// edits and are put back to their defaults by ResetFileData().
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/render/Sprite.h"

namespace eng {
class Camera;
}
class ShowDebugText;
class Steps;

class ModMenuGlobalSettings : public eng::Component {
  COMPONENT(ModMenuGlobalSettings, eng::Component)
 public:
  // ---- scene fields ----
  std::vector<std::string> physicMaterialsPublic;
  eng::Ref<eng::GameObject> polygonAddPanelPublic, builderPublic, worldCanvasPublic, mainCanvasPublic, previewPublic;
  eng::Ref<eng::GameObject> selectPrefabPublic, selectPrefabLoadedPublic;
  eng::Ref<ShowDebugText> showDebugTextPublic;
  eng::Ref<eng::Camera> mainCameraPublic;
  eng::Ref<Steps> stepsPublic;
  std::string defaultIconSpritePublic;

  // ---- shared fields ----
  static inline std::vector<std::string> physicMaterials;
  static inline eng::Ref<eng::GameObject> polygonAddPanel, builder, worldCanvas, mainCanvas, preview;
  static inline eng::Ref<eng::GameObject> selectPrefab, selectPrefabLoaded;
  /// The object being edited: the item, or the selected limb of a human.
  static inline eng::Ref<eng::GameObject> selectedObject;
  /// A human's root while a human is edited.
  static inline eng::Ref<eng::GameObject> selectedObjectRoot;
  static inline eng::Ref<ShowDebugText> showDebugText;
  static inline eng::Ref<eng::Camera> mainCamera;
  /// The bar of step buttons, rebuilt per object mode.
  static inline eng::Ref<Steps> steps;
  static inline std::string defaultIconSprite;
  /// One-finger drags move the stage and pinches zoom.
  static inline bool canDragCamera = false;
  /// One colour per collider position; only grows.
  static inline std::vector<eng::Color> colliderColors;
  /// The builder camera's orthographic size when the builder started.
  static inline float defaultCameraSize = 5;

  // ---- file settings ----
  static inline std::string fileName = "Untitled";
  /// The spawn-menu tab (the settings' "type"; named apart from the component's own type()).
  static inline std::string fileType = "Misc";
  static inline std::string category = "Other";
  /// The category typed by the player, in lower case.
  static inline std::string customCategory;
  static inline std::shared_ptr<eng::Sprite> iconSprite;
  /// 0 an object, 1 a human.
  static inline int objectMode = 0;

  /// Raised by ResetFileData() before the defaults are put back (image pickers reset).
  static inline std::vector<std::function<void()>> onResetValues;

  void visit(eng::FieldVisitor& v) override;
  /// Makes the mods folder, moves the older mods folder into it, then copies the scene fields.
  void onCreate();

  /// Puts the file settings back to their defaults: "Untitled", no icon, "Misc", "Other", "".
  static void ResetFileData();
  /// Makes sure colliderColors has an entry for position i (random hue, saturation 0.7, value 1).
  static eng::Color colliderColor(int i);
  /// The colour of hue h, saturation s and value v (each in [0, 1]).
  static eng::Color hsv(float h, float s, float v);
  /// Everything back to the state of a program that never opened the builder (tests).
  static void resetShared();
  /// After a new or opened edit: the chooser panels close, the tab holder opens on the edited
  /// object, the stage can be dragged and the step bar is rebuilt for the object mode.
  static void beginEdit();
};
