#pragma once
/// Whole-file reads, the one atomic write, and folder work (list, copy, move, delete). Every
/// call returns its outcome with a message and never throws.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/io/Result.h"

namespace eng {

/// Whether a call may replace a file that already exists at the destination.
enum class Replace { No, Yes };

/// Read caps for whole files from outside (sizes from the largest files the game writes).
inline constexpr std::uint64_t kMaxSettingsBytes = 64ull << 10;
inline constexpr std::uint64_t kMaxSaveBytes = 32ull << 20;
inline constexpr std::uint64_t kMaxModBytes = 128ull << 20;
/// The game's own set-up files (templates, manifests, maps, pictures, sounds) and a mod's copies
/// of them: the largest is well under a megabyte.
inline constexpr std::uint64_t kMaxAssetBytes = 16ull << 20;

/// The whole file as bytes; refuses a file bigger than maxBytes before reading any of it.
Result<std::string> readFile(const std::filesystem::path& path, std::uint64_t maxBytes);
/// Like readFile, without a leading UTF-8 byte-order mark (files edited by other tools).
Result<std::string> readTextFile(const std::filesystem::path& path, std::uint64_t maxBytes);

/// Writes the whole file so that readers see either the old file or the new one, never a part:
/// a temporary file in the same folder is written, flushed and synced, renamed over the target,
/// and the folder synced. On failure the old file is untouched and the temporary file removed.
Status writeFileAtomic(const std::filesystem::path& path, std::string_view bytes,
                       Replace replace = Replace::Yes);

/// A file being written atomically piece by piece (copies, archives); writeFileAtomic in steps.
/// Dropping it uncommitted removes the temporary file and leaves the target as it was.
class AtomicFile {
 public:
  /// Opens a new temporary file beside target (the folder must exist).
  static Result<AtomicFile> begin(const std::filesystem::path& target);
  AtomicFile(AtomicFile&& o) noexcept;
  AtomicFile& operator=(AtomicFile&& o) noexcept;
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;
  ~AtomicFile();
  /// Appends bytes to the temporary file; after a failure every later call fails too.
  Status write(std::string_view bytes);
  /// Syncs the temporary file and renames it over the target (or, with Replace::No, fails when
  /// the target exists); the file is closed either way.
  Status commit(Replace replace = Replace::Yes);
  /// Drops the temporary file; the target stays as it was.
  void discard();
  /// The temporary file's path (for writers that need a name, such as the zip library).
  const std::filesystem::path& tempPath() const { return temp_; }
  /// The file this one will become.
  const std::filesystem::path& target() const { return target_; }

 private:
  AtomicFile(int fd, std::filesystem::path target, std::filesystem::path temp);
  int fd_ = -1;
  std::filesystem::path target_, temp_;
  Status error_;
};

/// Creates a new, empty, closed temporary file beside target for a writer that needs a file name
/// (the zip library); finish it with commitFile, or delete it.
Result<std::filesystem::path> makeTempFile(const std::filesystem::path& target);

/// Syncs a finished file at temp and renames it over target, then syncs the folder: the last
/// step of every atomic write. On failure temp is removed.
Status commitFile(const std::filesystem::path& temp, const std::filesystem::path& target, Replace replace);

/// True when something exists at path (a link counts even when broken).
bool pathExists(const std::filesystem::path& path);
/// True when path is a folder (following links).
bool isFolder(const std::filesystem::path& path);
/// Creates the folder and any missing parents; success when it already exists as a folder.
Status createFolders(const std::filesystem::path& path);

struct FolderEntry {
  std::string name;             // the file or folder name alone
  std::filesystem::path path;   // folder / name
  bool isFolder = false;
};
/// The folder's files and sub-folders in the order the platform lists them (unsorted).
Result<std::vector<FolderEntry>> listFolder(const std::filesystem::path& folder);

/// Copies a file's bytes to a new file through an atomic write.
Status copyFile(const std::filesystem::path& from, const std::filesystem::path& to, Replace replace);
/// Moves a file or folder; across drives a file is copied atomically and the original removed.
Status moveFile(const std::filesystem::path& from, const std::filesystem::path& to, Replace replace);
/// Removes a file (not a folder).
Status deleteFile(const std::filesystem::path& path);
/// Removes a folder only when it is empty.
Status deleteEmptyFolder(const std::filesystem::path& path);
/// The size of a file in bytes.
Result<std::uint64_t> fileSize(const std::filesystem::path& path);

}  // namespace eng
