/*
 * Tests two parts of the builder that need no scene: the arithmetic that limits camera zoom and
 * stage movement, and the gallery that lists and loads PNG files. The gallery tests write real
 * files into a temporary folder that DataFolder is pointed at, then check which files are listed,
 * which are refused and with what message.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>

#include "modbuilder/CameraMovementForModMenu.h"
#include "modbuilder/PictureGallery.h"
#include "platform/io/DataFolder.h"
#include "platform/io/Png.h"

using namespace eng;
using namespace modbuilder;

namespace {

TEST(BuilderStageTest, ZoomStaysInItsRangeAndPutsTheCameraBetweenMinus10AndMinus20) {
  // Here the fingers close by 200, which adds 0.04 and gives 2.04. The two large moves below
  // overshoot and are held at the limits, 5 and 0.1.
  CameraMovementForModMenu cam;
  // Fingers coming together (previous distance larger) zoom out: the size grows.
  EXPECT_FLOAT_EQ(cam.zoomed(2, 600, 400), 2 + 200 * 0.1f * 2 / 1000);
  EXPECT_FLOAT_EQ(cam.zoomed(4.99f, 100000, 0), 5);
  EXPECT_FLOAT_EQ(cam.zoomed(0.2f, 0, 100000), 0.1f);
  EXPECT_FLOAT_EQ(cam.cameraZ(0.1f), -10) << "zoomed in to the limit";
  EXPECT_FLOAT_EQ(cam.cameraZ(5), -20) << "zoomed out to the limit";
  // Only x and y are held between -10 and 10; z passes through unchanged.
  EXPECT_EQ(CameraMovementForModMenu::clampStage({25, -40, 3}), (Vec3{10, -10, 3}));
  EXPECT_EQ(CameraMovementForModMenu::clampStage({9.5f, 2, 0}), (Vec3{9.5f, 2, 0}));
}

class GalleryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id separates test programs running at the same time, and the counter separates
    // tests within one process, so no two share a folder.
    static std::atomic<int> serial{0};
    data = std::filesystem::temp_directory_path() /
           ("gallery-test-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data / "Pictures");
    std::filesystem::create_directories(data / "Download");
    DataFolder::setRoot(data);
    DataFolder::setDownloadFolder(data / "Download");
  }
  void TearDown() override {
    DataFolder::setDownloadFolder({});
    std::filesystem::remove_all(data);
  }
  void png(const std::filesystem::path& p, int w, int h) {
    auto bytes = encodePng(Image(w, h, Color32{200, 40, 40, 255}));
    // A failed ASSERT leaves only this helper; the calling test goes on without the file.
    ASSERT_TRUE(bytes);
    std::ofstream(p, std::ios::binary) << *bytes;
  }
  std::filesystem::path data;
};

TEST_F(GalleryTest, ListsThePngFilesOfThePicturesAndDownloadsFolders) {
  png(data / "Pictures" / "b.png", 4, 4);
  png(data / "Pictures" / "A.PNG", 4, 4);
  std::ofstream(data / "Pictures" / "notes.txt") << "x";
  // A directory with a matching name must be left out, as must the text file. The extension counts
  // in either case, so A.PNG is listed.
  std::filesystem::create_directories(data / "Pictures" / "folder.png");
  png(data / "Download" / "c.png", 4, 4);
  auto list = listGallery();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].name, "A.PNG");
  EXPECT_EQ(list[1].name, "b.png");
  EXPECT_EQ(list[2].name, "c.png");
  EXPECT_EQ(list[2].folder, "Downloads");
}

TEST_F(GalleryTest, APictureOver1024PixelsIsRefusedBeforeItIsRead) {
  png(data / "Pictures" / "square.png", 1024, 1024);
  png(data / "Pictures" / "wide.png", 1025, 10);
  auto ok = loadGalleryPicture(data / "Pictures" / "square.png", 50);
  ASSERT_TRUE(ok) << ok.message();
  // 1024 pixels at 50 pixels per unit make 20.48 units.
  EXPECT_EQ((*ok)->size(), (Vec2{1024.f / 50, 1024.f / 50}));
  EXPECT_EQ((*ok)->texture->filter, FilterMode::Point);
  auto wide = loadGalleryPicture(data / "Pictures" / "wide.png", 100);
  ASSERT_FALSE(wide);
  EXPECT_EQ(wide.message(), "Max texture size is 1024x1024");
  // A header that claims a huge picture is refused the same way, without decoding anything.
  std::string bytes = *encodePng(Image(2, 2));
  // In a PNG the width is a big-endian number in bytes 16 to 19, so this turns 2 into 0x7f000002,
  // more than two thousand million pixels.
  bytes[16] = 0x7f;  // width's high byte
  std::ofstream(data / "Pictures" / "liar.png", std::ios::binary) << bytes;
  auto liar = loadGalleryPicture(data / "Pictures" / "liar.png", 100);
  ASSERT_FALSE(liar);
  std::ofstream(data / "Pictures" / "broken.png", std::ios::binary) << "not a picture";
  auto broken = loadGalleryPicture(data / "Pictures" / "broken.png", 100);
  ASSERT_FALSE(broken);
  // A file that cannot be decoded gives an error naming its full path, distinct from the message
  // about size.
  EXPECT_EQ(broken.message(), "Couldn't load texture from " + (data / "Pictures" / "broken.png").string());
}

}  // namespace
