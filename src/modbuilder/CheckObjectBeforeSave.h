#pragma once
/// CheckObjectBeforeSave: the builder's save control asks it first. When no mod file of the
/// current file name exists it fires writeEvent (the save goes on); when one exists it fires
/// overwriteEvent, and the scene asks the player whether to replace it.
///
/// saveEditedItem() is the save itself: the edited item packed with the builder's file settings
/// through the ModPacker on the builder camera.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/gui/UiEvent.h"
#include "platform/io/Result.h"

class CheckObjectBeforeSave : public eng::Component {
  COMPONENT(CheckObjectBeforeSave, eng::Component)
 public:
  eng::UiEvent<> overwriteEvent, writeEvent;

  void visit(eng::FieldVisitor& v) override;
  static void describe(eng::TypeInfo& t);
  /// Logs the path of the file about to be written and fires one of the two events.
  void Check();
};

namespace modbuilder {

/// True when the mods folder holds a file for the builder's current file name.
bool modFileExists();
/// Packs the preview's item (a human's root in human mode) with the builder's file settings and
/// writes "/Mods/" + fileName + ".vyxmod". When the player chose no icon the default one (the
/// scene's, or a drawing of the item) is stored and becomes the chosen icon. Failures show on the
/// builder's banner and come back with their reason; nothing is written then.
eng::Status saveEditedItem();
/// The overwrite answer "yes": the registry forgets the mod of that name, so that the next
/// loading pass loads the new file, and the item is saved over the old file.
eng::Status overwriteEditedItem();

}  // namespace modbuilder
