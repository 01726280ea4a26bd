#pragma once
// The file browser built as the game builds it, over a data folder and a download folder of its
// own, driven by pressing its controls by name.
#include <gtest/gtest.h>
#include <zip.h>

#include <string>
#include <vector>

#include "files/FileData.h"
#include "files/FilesBrowserUi.h"
#include "files/FilesManager.h"
#include "platform/gui/Gui.h"
#include "platform/io/DataFolder.h"
#include "platform/io/IoTestUtil.h"
#include "ui/UiFixture.h"

namespace filestest {

namespace fs = std::filesystem;
using iotest::get;
using iotest::put;

class FilesFixture : public uitest::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    oldRoot = eng::DataFolder::root();
    data = tmp.path() / "data";
    downloads = tmp.path() / "Download";
    fs::create_directories(data);
    fs::create_directories(downloads);
    eng::DataFolder::setRoot(data);
    eng::DataFolder::setDownloadFolder(downloads);
    FilesManager::zipFileName.clear();
  }
  void TearDown() override {
    UiFixture::TearDown();
    eng::DataFolder::setRoot(oldRoot);
    eng::DataFolder::setDownloadFolder({});
  }
  /// Builds the browser and opens it on the data folder.
  FilesManager& open() {
    if (!browser) browser = &files::buildFilesBrowser(scene);
    browser->gameObject().setActive(true);
    frame();
    return *browser;
  }
  /// Presses an active control by object name and runs a frame; false when there is none.
  bool press(const std::string& name) {
    bool ok = eng::Gui::pressByName(scene, name);
    frame();
    return ok;
  }
  bool shown(const std::string& name) { return eng::Gui::findByName(scene, name) != nullptr; }
  FileData* entry(const std::string& label) { return browser->entry(label); }
  /// Labels of the entries in order.
  std::vector<std::string> labels() {
    std::vector<std::string> out;
    for (FileData* d : browser->entries()) out.push_back(d->labelText());
    return out;
  }
  template <class T>
  T* panel() {
    eng::GameObject* p = browser->localFunctionButton.get();
    return p ? p->getComponent<T>() : nullptr;
  }
  std::string text(const std::string& objectName) {
    eng::GameObject* o = eng::Gui::findByName(scene, objectName);
    auto* t = o ? o->getComponentInChildren<eng::Text>() : nullptr;
    return t ? t->text : std::string("(none)");
  }
  std::string status() { return browser->statusText ? browser->statusText->text : ""; }

  /// An archive written straight through the library, with names our packer never writes.
  static void makeArchive(const fs::path& path, const std::vector<std::pair<std::string, std::string>>& entries) {
    fs::create_directories(path.parent_path());
    int err = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(z, nullptr);
    for (const auto& [name, bytes] : entries) {
      zip_source_t* src = zip_source_buffer(z, bytes.data(), bytes.size(), 0);
      ASSERT_NE(src, nullptr);
      ASSERT_GE(zip_file_add(z, name.c_str(), src, ZIP_FL_ENC_RAW), 0) << name;
    }
    ASSERT_EQ(zip_close(z), 0);
  }

  iotest::TempFolder tmp;
  fs::path data, downloads, oldRoot;
  FilesManager* browser = nullptr;
};

}  // namespace filestest
