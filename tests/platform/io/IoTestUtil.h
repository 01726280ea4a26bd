/*
 * Gives a test its own folder, deleted when the TempFolder goes out of scope, and reads and writes
 * files with the standard library alone. Results on disk are thus checked independently of the
 * code under test. A file that cannot be opened reads as an empty string.
 */
#pragma once
// A fresh folder per test and plain file helpers that do not go through the code under test.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace iotest {

class TempFolder {
 public:
  TempFolder() {
    std::string tmpl = testing::TempDir() + "sandbox-io-XXXXXX";
    // mkdtemp replaces the X's in place, so tmpl holds the real name only after this call.
    char* made = ::mkdtemp(tmpl.data());
    EXPECT_NE(made, nullptr);
    path_ = tmpl;
  }
  ~TempFolder() {
    // The error code form keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& rel) const { return path_ / rel; }

 private:
  std::filesystem::path path_;
};

inline void put(const std::filesystem::path& p, const std::string& bytes) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream f(p, std::ios::binary | std::ios::trunc);
  f << bytes;
}

inline std::string get(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// Names in a folder, sorted, for comparing contents.
inline std::vector<std::string> namesIn(const std::filesystem::path& folder) {
  std::vector<std::string> out;
  std::error_code ec;
  // A folder that cannot be opened gives an empty list.
  for (auto& e : std::filesystem::directory_iterator(folder, ec)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace iotest
