/*
 * Reads, writes, copies, moves and deletes files, reporting failures as messages that name the
 * path. Writes go to a temporary file beside the target, are synced, and are then renamed over it,
 * so a reader of the target sees the old content or the new, not a half-written file. AtomicFile
 * does this for streamed data in the order begin, write, commit; makeTempFile and commitFile do it
 * for code that fills the file by path. Whole-file writes and copies are built on AtomicFile,
 * while moves try a plain rename first and copy only between file systems.
 */
#include "platform/io/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <random>
#include <system_error>

namespace eng {
namespace fs = std::filesystem;
namespace {

std::string reason(int err) { return std::error_code(err, std::generic_category()).message(); }
std::string quoted(const fs::path& p) { return "\"" + p.string() + "\""; }
Failure failErrno(const std::string& what, const fs::path& p, int err) {
  return fail(what + " " + quoted(p) + ": " + reason(err));
}

// A bare file name has no parent, and an empty path cannot be opened, so it becomes ".".
fs::path folderOf(const fs::path& p) {
  fs::path parent = p.parent_path();
  return parent.empty() ? fs::path(".") : parent;
}

// A rename is only durable once the folder that holds the new name is on disk too. File systems
// that cannot sync a folder refuse with EINVAL; the rename itself has still happened.
void syncFolder(const fs::path& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// write may accept fewer bytes than asked, so this goes on from where it stopped: of 100 bytes
// with 60 taken, the next call offers the last 40. err is set only when the result is false.
bool writeAll(int fd, std::string_view bytes, int& err) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      err = errno;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

// Opens an existing regular file for reading without hanging on a pipe or device of that name.
Result<int> openForRead(const fs::path& path, struct stat& st) {
  // Opening a pipe for reading would otherwise wait for a writer. The flag is taken off again once
  // the file is known to be a regular one.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return failErrno("Cannot read", path, errno);
  if (::fstat(fd, &st) != 0) {
    // Saved first, because close can overwrite errno.
    int err = errno;
    ::close(fd);
    return failErrno("Cannot read", path, err);
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return fail("Cannot read " + quoted(path) + ": " + (S_ISDIR(st.st_mode) ? "it is a folder" : "not a file"));
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  // The descriptor now belongs to the caller, who must close it.
  return fd;
}

// Moves from onto to; 0 or the errno of the failure (EEXIST when not replacing and to exists).
// Without replacing, the kernel's no-replace rename makes the test and the rename one step; file
// systems without it get a hard link, and as a last resort (storage without links) a test
// followed by a rename.
int renameRaw(const fs::path& from, const fs::path& to, Replace replace) {
  if (replace == Replace::Yes) return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  int err = errno;
  // These codes say that the no-replace rename is not supported here. Others are real answers and
  // go back as they are: EEXIST for a taken name, EXDEV for a different file system, on which
  // moveFile relies.
  if (err != EINVAL && err != ENOSYS && err != ENOTSUP) return err;
  struct stat st{};
  // Folders cannot be hard-linked, and lstat keeps a symbolic link from being taken for the file
  // it points to; both go on to the last resort.
  if (::lstat(from.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    // link fails when the new name exists, so it tests and claims the name in one step. For a
    // moment the file has both names, until the old one is removed.
    if (::link(from.c_str(), to.c_str()) == 0) {
      ::unlink(from.c_str());
      return 0;
    }
    if (errno == EEXIST) return EEXIST;
  }
  if (pathExists(to)) return EEXIST;
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

Status renameInto(const fs::path& temp, const fs::path& target, Replace replace) {
  int err = renameRaw(temp, target, replace);
  if (err == 0) return Status::success();
  if (err == EEXIST && replace == Replace::No) return fail(quoted(target) + " already exists");
  return failErrno("Cannot write", target, err);
}

std::string tempName(const std::string& targetName) {
  // One generator per thread needs no lock. The process id goes into the upper 32 bits, which the
  // 32-bit value of random_device leaves empty.
  thread_local std::mt19937_64 rng{std::random_device{}() ^ (static_cast<std::uint64_t>(::getpid()) << 32)};
  // 16 hex digits and the terminator. The longest name made here is 1 + 200 + 1 + 16 + 4 = 222
  // bytes, within the usual limit of 255.
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(rng()));
  // Room for the dot, the random part and ".tmp" within one name piece.
  return "." + targetName.substr(0, 200) + "." + hex + ".tmp";
}

}  // namespace

// ---- reading ----

Result<std::string> readFile(const fs::path& path, std::uint64_t maxBytes) {
  struct stat st{};
  auto fd = openForRead(path, st);
  if (!fd) return fail(fd.message());
  // Refuses an oversized file before memory is set aside for it.
  if (static_cast<std::uint64_t>(st.st_size) > maxBytes) {
    ::close(*fd);
    return fail("File too large: " + quoted(path) + " (" + std::to_string(st.st_size) + " bytes, limit " +
                std::to_string(maxBytes) + ")");
  }
  std::string out;
  out.resize(static_cast<std::size_t>(st.st_size));
  std::size_t got = 0;
  // The file may grow while we read; never take more than the cap.
  for (;;) {
    // A full buffer does not prove the end of the file. With 10 bytes and a limit of 100, the
    // buffer grows to 100 after the first read, the next read returns 0, and the final resize cuts
    // it back to 10.
    if (got == out.size()) {
      if (out.size() >= maxBytes) {
        // At the limit, one extra byte tells a file that ends exactly there from one that is
        // longer.
        char probe;
        ssize_t n = ::read(*fd, &probe, 1);
        if (n > 0) {
          ::close(*fd);
          return fail("File too large: " + quoted(path) + " (grew past the limit while read)");
        }
        break;
      }
      out.resize(std::min<std::uint64_t>(maxBytes, out.size() + 65536));
    }
    ssize_t n = ::read(*fd, out.data() + got, out.size() - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      ::close(*fd);
      return failErrno("Cannot read", path, err);
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(*fd);
  out.resize(got);
  return out;
}

Result<std::string> readTextFile(const fs::path& path, std::uint64_t maxBytes) {
  auto r = readFile(path, maxBytes);
  // Drops the UTF-8 byte order mark, so parsers see the first real character at position 0.
  if (r && r->starts_with("\xEF\xBB\xBF")) r->erase(0, 3);
  return r;
}

// ---- the atomic write ----

AtomicFile::AtomicFile(int fd, fs::path target, fs::path temp)
    : fd_(fd), target_(std::move(target)), temp_(std::move(temp)) {}

// The source is left with descriptor -1 and an empty temporary path, so its destructor neither
// closes nor deletes what now belongs to this object.
AtomicFile::AtomicFile(AtomicFile&& o) noexcept
    : fd_(std::exchange(o.fd_, -1)), target_(std::move(o.target_)), temp_(std::move(o.temp_)), error_(std::move(o.error_)) {
  o.temp_.clear();
}

AtomicFile& AtomicFile::operator=(AtomicFile&& o) noexcept {
  if (this != &o) {
    // The unfinished write held so far is given up first, or its descriptor and temporary file
    // would be left behind.
    discard();
    fd_ = std::exchange(o.fd_, -1);
    target_ = std::move(o.target_);
    temp_ = std::move(o.temp_);
    error_ = std::move(o.error_);
    o.temp_.clear();
  }
  return *this;
}

// Destruction without a successful commit removes the temporary file and leaves the target as it
// was.
AtomicFile::~AtomicFile() { discard(); }

namespace {
// Creates the temporary file for target with an exclusive create; the open descriptor, or -1.
Result<std::pair<int, fs::path>> openTemp(const fs::path& target) {
  std::string name = target.filename().string();
  if (name.empty() || name == "." || name == "..") return fail("Cannot write " + quoted(target) + ": no file name");
  struct stat st{};
  bool had = ::stat(target.c_str(), &st) == 0;
  if (had && S_ISDIR(st.st_mode)) return fail("Cannot write " + quoted(target) + ": it is a folder");
  // The temporary file must share the target's folder, because rename cannot cross file systems.
  fs::path folder = folderOf(target);
  for (int attempt = 0; attempt < 16; ++attempt) {
    fs::path temp = folder / tempName(name);
    // O_EXCL makes the open fail if the name is taken, so an existing file is not overwritten; the
    // loop then draws another name, up to 16 times.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return failErrno("Cannot write", target, errno);
    }
    if (had && S_ISREG(st.st_mode)) ::fchmod(fd, st.st_mode & 07777);  // keep the old file's permissions
    return std::pair{fd, std::move(temp)};
  }
  return fail("Cannot write " + quoted(target) + ": no free temporary name");
}
}  // namespace

Result<AtomicFile> AtomicFile::begin(const fs::path& target) {
  auto t = openTemp(target);
  if (!t) return fail(t.message());
  return AtomicFile(t->first, target, std::move(t->second));
}

// Closes the descriptor but leaves the empty file in place to hold the name. The caller fills it
// by path and passes it to commitFile, or must delete it.
Result<fs::path> makeTempFile(const fs::path& target) {
  auto t = openTemp(target);
  if (!t) return fail(t.message());
  ::close(t->first);
  return std::move(t->second);
}

Status AtomicFile::write(std::string_view bytes) {
  // The first error sticks: later writes return it unchanged and commit refuses, so a caller may
  // write several times and check only the commit.
  if (!error_.ok()) return error_;
  if (fd_ < 0) return error_ = fail("Cannot write " + quoted(target_) + ": file already closed");
  int err = 0;
  if (!writeAll(fd_, bytes, err)) error_ = failErrno("Cannot write", target_, err);
  return error_;
}

Status AtomicFile::commit(Replace replace) {
  // Also catches a second commit, since the first one gave up the descriptor.
  if (fd_ < 0 && error_.ok()) error_ = fail("Cannot write " + quoted(target_) + ": file already closed");
  if (!error_.ok()) {
    Status e = error_;
    discard();
    return e;
  }
  // Taken out of the object so that discard() cannot close the same number twice; it could by then
  // belong to another open file.
  int fd = std::exchange(fd_, -1);
  // The data must reach the disk before the rename, or a crash could leave the target's name on an
  // incomplete file.
  if (::fsync(fd) != 0) {
    int err = errno;
    ::close(fd);
    discard();
    return error_ = failErrno("Cannot write", target_, err);
  }
  // Some file systems report a failed write only at close, so this too must succeed before the
  // target is replaced.
  if (::close(fd) != 0) {
    int err = errno;
    discard();
    return error_ = failErrno("Cannot write", target_, err);
  }
  Status s = renameInto(temp_, target_, replace);
  if (!s) {
    discard();
    return error_ = s;
  }
  // The temporary name no longer exists; clearing it keeps the destructor from trying to delete
  // it.
  temp_.clear();
  syncFolder(folderOf(target_));
  return s;
}

// Can be called repeatedly: the descriptor and path are reset after use. error_ stays, so later
// calls still report it.
void AtomicFile::discard() {
  if (fd_ >= 0) ::close(std::exchange(fd_, -1));
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
}

// The counterpart of commit for a file from makeTempFile. It takes over temp: success renames it,
// and each failure path tries to delete it, so the caller has nothing to clean up.
Status commitFile(const fs::path& temp, const fs::path& target, Replace replace) {
  // Reading access is enough, as fsync flushes the file's data whichever descriptor wrote it.
  int fd = ::open(temp.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    int err = errno;
    ::unlink(temp.c_str());
    return failErrno("Cannot write", target, err);
  }
  int synced = ::fsync(fd), err = errno;
  ::close(fd);
  if (synced != 0) {
    ::unlink(temp.c_str());
    return failErrno("Cannot write", target, err);
  }
  Status s = renameInto(temp, target, replace);
  if (!s) {
    ::unlink(temp.c_str());
    return s;
  }
  syncFolder(folderOf(target));
  return s;
}

Status writeFileAtomic(const fs::path& path, std::string_view bytes, Replace replace) {
  // An early answer that spares writing the data; the commit below checks again at the rename, in
  // case the file appears meanwhile.
  if (replace == Replace::No && pathExists(path)) return fail(quoted(path) + " already exists");
  auto f = AtomicFile::begin(path);
  if (!f) return fail(f.message());
  if (Status s = f->write(bytes); !s) return s;
  return f->commit(replace);
}

// ---- folders ----

bool pathExists(const fs::path& path) {
  std::error_code ec;
  // Looks at the link itself, so a symbolic link whose target is gone still counts as an existing
  // name.
  return fs::exists(fs::symlink_status(path, ec));
}

bool isFolder(const fs::path& path) {
  std::error_code ec;
  // Follows links, so a link to a folder counts as a folder.
  return fs::is_directory(path, ec);
}

Status createFolders(const fs::path& path) {
  std::error_code ec;
  fs::create_directories(path, ec);
  // Success is judged by the outcome, not by ec, so a folder that was already there or was just
  // made by another process is fine.
  if (isFolder(path)) return Status::success();
  return fail("Cannot create folder " + quoted(path) + ": " + (ec ? ec.message() : "a file has that name"));
}

Result<std::vector<FolderEntry>> listFolder(const fs::path& folder) {
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) return fail("Cannot list " + quoted(folder) + ": " + ec.message());
  std::vector<FolderEntry> out;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) return fail("Cannot list " + quoted(folder) + ": " + ec.message());
    // A separate code, so an entry that cannot be examined is listed as a non-folder and does not
    // end the listing.
    std::error_code dec;
    out.push_back({it->path().filename().string(), it->path(), it->is_directory(dec)});
  }
  // A failed increment turns the iterator into the end iterator, so the loop stops and its error
  // is seen here. Without this test a partial list would pass as complete.
  if (ec) return fail("Cannot list " + quoted(folder) + ": " + ec.message());
  return out;
}

Status copyFile(const fs::path& from, const fs::path& to, Replace replace) {
  std::error_code ec;
  if (pathExists(to)) {
    // Compares the files and not the spelling, so links and paths such as "a/../b" are caught as
    // well.
    if (fs::equivalent(from, to, ec)) return fail("Cannot copy " + quoted(from) + " onto itself");
    if (replace == Replace::No) return fail(quoted(to) + " already exists");
  }
  struct stat st{};
  auto in = openForRead(from, st);
  if (!in) return fail(in.message());
  auto out = AtomicFile::begin(to);
  if (!out) {
    ::close(*in);
    return fail(out.message());
  }
  // Copies in 64 KiB pieces, so memory use does not grow with the file.
  std::string buf(1 << 16, '\0');
  for (;;) {
    ssize_t n = ::read(*in, buf.data(), buf.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int err = errno;
      ::close(*in);
      return failErrno("Cannot read", from, err);  // out is dropped, taking its temporary file
    }
    if (n == 0) break;
    if (Status s = out->write(std::string_view(buf.data(), static_cast<std::size_t>(n))); !s) {
      ::close(*in);
      return s;
    }
  }
  ::close(*in);
  // The copy keeps the permissions of a regular file it replaces; those of from are not carried
  // over.
  return out->commit(replace);
}

Status moveFile(const fs::path& from, const fs::path& to, Replace replace) {
  if (!pathExists(from)) return fail("Cannot move " + quoted(from) + ": it does not exist");
  std::error_code ec;
  if (pathExists(to)) {
    // Must come before the rename: for two hard links to one file, rename does nothing and still
    // reports success.
    if (fs::equivalent(from, to, ec)) return fail("Cannot move " + quoted(from) + " onto itself");
    if (replace == Replace::No) return fail(quoted(to) + " already exists");
  }
  int err = renameRaw(from, to, replace);
  if (err == 0) {
    // Syncs the folder with the new name before the one that lost the old name.
    syncFolder(folderOf(to));
    syncFolder(folderOf(from));
    return Status::success();
  }
  if (err == EEXIST && replace == Replace::No) return fail(quoted(to) + " already exists");
  // Only a move between file systems goes on to copy and delete.
  if (err != EXDEV) return failErrno("Cannot move", from, err);
  // copyFile handles a single regular file, so a folder tree cannot take that way.
  if (isFolder(from)) return fail("Cannot move folder " + quoted(from) + " to another drive");
  if (Status c = copyFile(from, to, replace); !c) return c;
  // Runs only after the copy is committed. If the deletion fails, both files exist and the error
  // is returned.
  return deleteFile(from);
}

Status deleteFile(const fs::path& path) {
  struct stat st{};
  // lstat does not follow links, so a link to a folder can be deleted, and only the link goes.
  if (::lstat(path.c_str(), &st) != 0) return failErrno("Cannot delete", path, errno);
  if (S_ISDIR(st.st_mode)) return fail("Cannot delete " + quoted(path) + ": it is a folder");
  if (::unlink(path.c_str()) != 0) return failErrno("Cannot delete", path, errno);
  return Status::success();
}

Status deleteEmptyFolder(const fs::path& path) {
  // rmdir refuses a folder that still has entries, so no contents are lost.
  if (::rmdir(path.c_str()) != 0) return failErrno("Cannot delete folder", path, errno);
  return Status::success();
}

Result<std::uint64_t> fileSize(const fs::path& path) {
  struct stat st{};
  // Follows links and so gives the size of the file a link points to.
  if (::stat(path.c_str(), &st) != 0) return failErrno("Cannot read", path, errno);
  if (!S_ISREG(st.st_mode)) return fail("Cannot read " + quoted(path) + ": not a file");
  return static_cast<std::uint64_t>(st.st_size);
}

}  // namespace eng
