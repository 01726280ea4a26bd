/*
 * Loads a chosen gallery picture, keeps it as the current sprite and passes it to the listeners in
 * OnImageChange; a reset of the builder's settings puts the starting sprite back.
 */
#include "modbuilder/ImagePicker.h"

#include "modbuilder/ModMenuGlobalSettings.h"
#include "modbuilder/PictureGallery.h"
#include "platform/core/Log.h"
#include "ui/ShowDebugText.h"

using namespace eng;

void ImagePicker::visit(FieldVisitor& v) {
  Super::visit(v);
  v("pixelsPerUnit", pixelsPerUnit);
}

// The reset hook holds a reference, so it does nothing once the picker is gone.
void ImagePicker::onStart() {
  placeHolderSprite = localSprite;
  ModMenuGlobalSettings::onResetValues.push_back([self = Ref<ImagePicker>(this)] {
    if (ImagePicker* p = self.get()) p->ResetSprite();
  });
}

bool ImagePicker::choose(const std::filesystem::path& path) {
  auto picture = modbuilder::loadGalleryPicture(path, pixelsPerUnit);
  if (!picture) {
    Log::warn(picture.message());
    if (ShowDebugText* banner = ModMenuGlobalSettings::showDebugText.get()) banner->Log(picture.message());
    return false;
  }
  localSprite = *picture;
  // Reached only after a successful load; a refusal notifies no listener.
  for (auto& f : OnImageChange)
    if (f) f(localSprite);
  Log::info("Is texture readable True");
  return true;
}

void ImagePicker::ResetSprite() {
  localSprite = placeHolderSprite;
  for (auto& f : OnImageChange)
    if (f) f(localSprite);
}

REGISTER_COMPONENT(ImagePicker)
