#pragma once
/// Zip archives of saves and mods: packing files at the archive root, listing, and unpacking
/// with safe entry names and size caps, never replacing a file unless the caller says so.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/io/Files.h"
#include "platform/io/Result.h"

namespace eng {

/// Caps on what one archive may unpack to; sizes count the bytes actually inflated.
struct ZipLimits {
  std::size_t maxEntries = 4096;
  std::uint64_t maxEntryBytes = kMaxModBytes;
  std::uint64_t maxTotalBytes = 512ull << 20;
};

struct ZipEntry {
  std::string name;       // as stored in the archive
  std::uint64_t size = 0; // uncompressed size the archive claims
  bool isFolder = false;
};

/// The archive's entries in archive order; refuses an archive with more than maxEntries.
Result<std::vector<ZipEntry>> listZip(const std::filesystem::path& archive, std::size_t maxEntries = ZipLimits{}.maxEntries);

/// Packs the files (each at the archive root under its own name) into a new archive that
/// replaces any archive at that path; written atomically. Fails on an empty list, a missing
/// file, or two files of the same name.
Status zipFiles(const std::filesystem::path& archive, const std::vector<std::filesystem::path>& files);

struct UnzipOptions {
  Replace replace = Replace::No;  // Replace::No keeps existing files and lists them as clashes
  std::vector<std::string> replaceOnly;  // with Replace::No, these relative paths are replaced all the same
  bool dryRun = false;            // check everything and report, but write nothing
  ZipLimits limits;
};

struct UnzipSkip {
  std::string entry;   // the entry name as stored
  std::string reason;  // why it was not written
};

struct UnzipReport {
  Status status;                      // failure: unreadable archive, too many entries, a failed write
  std::vector<std::string> written;   // relative paths written (to be written, in a dry run)
  std::vector<std::string> clashes;   // relative paths that exist and were kept
  std::vector<UnzipSkip> skipped;     // unsafe names, links, encrypted, over the size caps
};

/// Unpacks the archive into an existing folder, creating sub-folders as entry names require.
/// Entries whose names leave the folder (absolute, drive, ".." or empty pieces, control
/// characters), links, encrypted entries, entries over the per-entry cap and entries past the
/// total cap are skipped and reported; the rest are written each through an atomic write. A
/// failed write ends the unpacking there; files already written stay.
UnzipReport unzipTo(const std::filesystem::path& archive, const std::filesystem::path& folder,
                    const UnzipOptions& options = {});

}  // namespace eng
