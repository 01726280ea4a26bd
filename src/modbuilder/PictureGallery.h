#pragma once
/// The builder's picture gallery: the PNG files of the data folder's "Pictures" folder and of the
/// downloads folder, and the loading of one of them for an image picker. A picture's size is
/// read from its header before any of it is decoded: one wider or higher than 1024 pixels is
/// refused with "Max texture size is 1024x1024"; one that cannot be read with "Couldn't load
/// texture from " and its path.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/io/Result.h"
#include "platform/render/Sprite.h"

namespace modbuilder {

struct GalleryPicture {
  std::string name;
  std::filesystem::path path;
  /// "Pictures" or "Downloads".
  std::string folder;
};

/// The data folder's pictures folder: data folder + "/Pictures/".
std::filesystem::path picturesFolder();
/// Every ".png" file (any case) of the pictures folder, then of the downloads folder, each
/// folder's by name. A missing folder lists nothing.
std::vector<GalleryPicture> listGallery();

/// The largest picture file read, in bytes (a 1024 x 1024 picture stored without compression
/// fits well within it).
inline constexpr std::uintmax_t kMaxPictureFileBytes = 16u << 20;

/// Loads a picture as a sprite over the whole picture, pivot at the centre, point sampling, with
/// the given pixels per unit. The error text is the banner's message.
eng::Result<std::shared_ptr<eng::Sprite>> loadGalleryPicture(const std::filesystem::path& path, float pixelsPerUnit);

}  // namespace modbuilder
