/*
 * Copies the field's text into FilesManager::zipFileName, a static shared with SelectedFilesInfo,
 * which builds the archive path from it.
 */
#include "files/SetZipFileName.h"

#include "files/FilesManager.h"
#include "platform/core/GameObject.h"

REGISTER_COMPONENT(SetZipFileName)

void SetZipFileName::visit(eng::FieldVisitor& v) {
  Super::visit(v);
  v("field", field);
}

void SetZipFileName::Set() {
  eng::InputField* f = field ? field.get() : gameObject().getComponent<eng::InputField>();
  if (f) FilesManager::zipFileName = f->text();
}
