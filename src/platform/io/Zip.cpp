/*
 * Lists, packs and unpacks zip archives through libzip. Unpacking sends the entries one at a time,
 * in archive order, through an Unpacker, which settles kind, name, size caps, folders and clashes
 * before any bytes are inflated. An entry that is refused lands in the report and the loop moves
 * on; a failed write stops it. The Unpacker carries a running byte total and, in a dry run, the
 * names planned so far, so the outcome for one entry depends on those before it. Packing goes the
 * other way: inputs are checked first, then a temporary archive is built and committed over the
 * target.
 */
#include "platform/io/Zip.h"

#include <sys/stat.h>
#include <zip.h>

#include <algorithm>
#include <memory>
#include <set>
#include <system_error>

#include "platform/io/SafeName.h"

namespace eng {
namespace fs = std::filesystem;
namespace {

std::string quoted(const fs::path& p) { return "\"" + p.string() + "\""; }

// Uses zip_discard rather than zip_close, so a handle dropped on an error path frees its memory
// without writing changes to disk.
struct ZipCloser {
  void operator()(zip_t* z) const {
    if (z) zip_discard(z);
  }
};
using ZipHandle = std::unique_ptr<zip_t, ZipCloser>;

struct ZipFileCloser {
  void operator()(zip_file_t* f) const {
    if (f) zip_fclose(f);
  }
};

Result<ZipHandle> openArchive(const fs::path& archive) {
  int code = 0;
  zip_t* z = zip_open(archive.c_str(), ZIP_RDONLY, &code);
  if (!z) {
    // No zip_t exists after a failed open, so the text has to come from a zip_error_t built from
    // the code. The message is copied before zip_error_fini frees the string it came from.
    zip_error_t err;
    zip_error_init_with_code(&err, code);
    std::string msg = "Cannot open archive " + quoted(archive) + ": " + zip_error_strerror(&err);
    zip_error_fini(&err);
    return fail(msg);
  }
  return ZipHandle(z);
}

bool endsWithSeparator(const std::string& s) { return !s.empty() && (s.back() == '/' || s.back() == '\\'); }

// What kind of thing the entry's Unix mode bits say it is, when the archive was made on Unix.
enum class EntryKind { File, Folder, Link, Other };
// Falls back on the trailing separator when the attributes are unreadable, not from Unix, or hold
// no type bits. The mode sits in the upper 16 bits: 0xA1FF0000 gives 0xA1FF, octal 120777, whose
// type bits mean a link. A regular-file mode does not override a name that ends in a separator.
EntryKind kindOf(zip_t* z, zip_uint64_t i, bool nameSaysFolder) {
  zip_uint8_t opsys = 0;
  zip_uint32_t attr = 0;
  EntryKind k = nameSaysFolder ? EntryKind::Folder : EntryKind::File;
  if (zip_file_get_external_attributes(z, i, 0, &opsys, &attr) != 0 || opsys != ZIP_OPSYS_UNIX) return k;
  mode_t mode = static_cast<mode_t>(attr >> 16) & S_IFMT;
  if (mode == 0) return k;
  if (S_ISLNK(mode)) return EntryKind::Link;
  if (S_ISDIR(mode)) return EntryKind::Folder;
  if (S_ISREG(mode)) return k;
  return EntryKind::Other;
}

// Walks the folders of rel below root, refusing links and files in the way; creates the
// missing ones unless dryRun. Returns an empty string or the reason for refusing.
std::string prepareFolders(const fs::path& root, const std::string& rel, bool includeLast, bool dryRun) {
  // For rel "a/b/c.txt" without includeLast this handles root/a, then root/a/b, and returns at
  // "c.txt". With includeLast the final piece is made a folder too. Folders created before a
  // refusal stay.
  fs::path at = root;
  std::size_t start = 0;
  for (;;) {
    std::size_t end = rel.find('/', start);
    bool last = end == std::string::npos;
    if (last && !includeLast) return {};
    at /= rel.substr(start, last ? std::string::npos : end - start);
    std::error_code ec;
    // symlink_status does not follow links, so a link is seen as itself even when it points to a
    // folder.
    fs::file_status st = fs::symlink_status(at, ec);
    if (fs::is_symlink(st)) return "its path leads through a link";
    if (fs::exists(st)) {
      if (!fs::is_directory(st)) return "a file is in the way of its folder";
    } else if (!dryRun) {
      // create_directory also returns false when the folder already exists, so the second test
      // accepts one that appeared since the status was read.
      if (!fs::create_directory(at, ec) && !fs::is_directory(at, ec)) return "cannot create its folder";
    }
    if (last) return {};
    start = end + 1;
  }
}

struct Unpacker {
  zip_t* z;
  fs::path root;
  const UnzipOptions& opt;
  UnzipReport& rep;
  std::uint64_t total = 0;
  std::set<std::string> planned;  // dry run: names that would exist by now

  // The entries of replaceOnly must match the normalised form exactly: "a/b.txt", not "a\b.txt".
  bool mayReplace(const std::string& rel) const {
    return opt.replace == Replace::Yes ||
           std::find(opt.replaceOnly.begin(), opt.replaceOnly.end(), rel) != opt.replaceOnly.end();
  }

  // Records an entry left out; unpacking goes on with the next one.
  bool skip(const std::string& entry, std::string reason) {
    // The constant true lets callers write "return skip(...)" and still mean "carry on".
    rep.skipped.push_back({entry, std::move(reason)});
    return true;
  }

  // False when unpacking has to stop (a write failed).
  bool entry(zip_uint64_t i) {
    const char* raw = zip_get_name(z, i, 0);
    if (!raw) return skip("#" + std::to_string(i), "its name cannot be read");
    std::string name = raw;
    bool folderName = endsWithSeparator(name);
    EntryKind kind = kindOf(z, i, folderName);
    // Only one separator is taken off: "mods/" becomes "mods", while "mods//" becomes "mods/" and
    // is refused for its empty last piece.
    std::string trimmed = folderName ? name.substr(0, name.size() - 1) : name;
    auto rel = normaliseRelative(trimmed);
    if (!rel) return skip(name, "its name leads outside the folder");
    if (kind == EntryKind::Link) return skip(name, "it is a link");
    if (kind == EntryKind::Other) return skip(name, "it is not a file");
    fs::path dest = root / *rel;
    if (kind == EntryKind::Folder) {
      // Folder entries never appear in the written list; only a refusal is reported. In a dry run
      // the path is checked but nothing is created.
      if (auto why = prepareFolders(root, *rel, true, opt.dryRun); !why.empty()) skip(name, why);
      return true;
    }
    return file(i, name, *rel, dest);
  }

  bool file(zip_uint64_t i, const std::string& name, const std::string& rel, const fs::path& dest) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(z, i, 0, &st) != 0) return skip(name, "it cannot be read");
    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
      return skip(name, "it is encrypted");
    // These two checks use the size the archive claims, which spares inflating an entry already
    // known to be too big. An entry without a stated size passes here and is caught while
    // extracting.
    if ((st.valid & ZIP_STAT_SIZE) && st.size > opt.limits.maxEntryBytes) return skip(name, "it is too large");
    if ((st.valid & ZIP_STAT_SIZE) && total + st.size > opt.limits.maxTotalBytes)
      return skip(name, "the archive unpacks to more than the limit");
    if (auto why = prepareFolders(root, rel, false, opt.dryRun); !why.empty()) return skip(name, why);
    std::error_code ec;
    fs::file_status ds = fs::symlink_status(dest, ec);
    if (fs::is_directory(ds)) return skip(name, "a folder has its name");
    if (fs::is_symlink(ds)) return skip(name, "a link has its name");
    // Names are checked piece by piece above; this catches anything that check missed.
    if (!isInside(root, dest)) return skip(name, "its name leads outside the folder");
    // A name stored twice clashes with itself under Replace::No: in a real run the first copy is
    // on disk by now, and in a dry run planned stands in for it.
    bool exists = fs::exists(ds) || (opt.dryRun && planned.count(rel));
    if (exists && !mayReplace(rel)) {
      rep.clashes.push_back(rel);
      return true;
    }
    if (opt.dryRun) {
      // A dry run inflates nothing, so the total grows by claimed sizes and can differ from that
      // of a real run.
      total += st.size;
      planned.insert(rel);
      rep.written.push_back(rel);
      return true;
    }
    return extract(i, name, rel, dest);
  }

  bool extract(zip_uint64_t i, const std::string& name, const std::string& rel, const fs::path& dest) {
    std::unique_ptr<zip_file_t, ZipFileCloser> in(zip_fopen_index(z, i, 0));
    if (!in) return skip(name, std::string("it cannot be read: ") + zip_strerror(z));
    auto out = AtomicFile::begin(dest);
    if (!out) {
      rep.status = fail(out.message());
      return false;
    }
    // Reads in pieces of 65536 bytes, so memory use does not grow with the entry's size.
    std::string buf(1 << 16, '\0');
    std::uint64_t got = 0;
    for (;;) {
      zip_int64_t n = zip_fread(in.get(), buf.data(), buf.size());
      if (n < 0) return skip(name, std::string("it is corrupt: ") + zip_file_strerror(in.get()));
      if (n == 0) break;
      // The header's size may lie; count what really comes out.
      got += static_cast<std::uint64_t>(n);
      // Both caps are tested before the piece is written, so no more than the cap ever reaches the
      // output.
      if (got > opt.limits.maxEntryBytes) return skip(name, "it is too large");
      if (total + got > opt.limits.maxTotalBytes) return skip(name, "the archive unpacks to more than the limit");
      if (Status s = out->write(std::string_view(buf.data(), static_cast<std::size_t>(n))); !s) {
        rep.status = s;
        return false;
      }
    }
    // Passing Replace::No keeps a file that was created after the clash check in file().
    Status s = out->commit(mayReplace(rel) ? Replace::Yes : Replace::No);
    if (!s) {
      if (!mayReplace(rel) && pathExists(dest)) {  // appeared while we unpacked
        rep.clashes.push_back(rel);
        return true;
      }
      rep.status = s;
      return false;
    }
    // Only committed entries count. With a 512 MiB cap and 500 MiB written, a 20 MiB entry is
    // skipped, yet a later one of 10 MiB still fits.
    total += got;
    rep.written.push_back(rel);
    return true;
  }
};

}  // namespace

Result<std::vector<ZipEntry>> listZip(const fs::path& archive, std::size_t maxEntries) {
  auto z = openArchive(archive);
  if (!z) return fail(z.message());
  zip_int64_t n = zip_get_num_entries(z->get(), 0);
  if (n < 0) return fail("Cannot read archive " + quoted(archive));
  // Tested before the reserve below, so an excessive count is refused before memory is taken for
  // it.
  if (static_cast<std::uint64_t>(n) > maxEntries)
    return fail("Archive " + quoted(archive) + " has too many entries (" + std::to_string(n) + ")");
  std::vector<ZipEntry> out;
  out.reserve(static_cast<std::size_t>(n));
  for (zip_int64_t i = 0; i < n; ++i) {
    zip_stat_t st;
    zip_stat_init(&st);
    // Entries without a readable name are left out, so a position in the result need not equal the
    // archive index.
    if (zip_stat_index(z->get(), static_cast<zip_uint64_t>(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME)) continue;
    ZipEntry e;
    e.name = st.name;
    e.size = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
    e.isFolder = endsWithSeparator(e.name);
    out.push_back(std::move(e));
  }
  return out;
}

Status zipFiles(const fs::path& archive, const std::vector<fs::path>& files) {
  if (files.empty()) return fail("No files to pack");
  std::set<std::string> names;
  for (const fs::path& f : files) {
    std::error_code ec;
    if (!fs::is_regular_file(f, ec)) return fail("Cannot pack " + quoted(f) + ": not a file");
    // Only the last path piece is stored, so "a/x.sav" and "b/x.sav" would collide as "x.sav".
    if (!names.insert(f.filename().string()).second)
      return fail("Cannot pack two files named \"" + f.filename().string() + "\"");
    if (pathExists(archive) && fs::equivalent(f, archive, ec)) return fail("Cannot pack an archive into itself");
  }
  auto temp = makeTempFile(archive);
  if (!temp) return fail(temp.message());
  // Every failure between creating the temporary file and committing it must return through here,
  // or that file is left behind.
  auto failTemp = [&](const std::string& msg) -> Status {
    std::error_code ec;
    fs::remove(*temp, ec);
    return fail("Cannot write archive " + quoted(archive) + ": " + msg);
  };
  int code = 0;
  zip_t* raw = zip_open(temp->c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  if (!raw) {
    zip_error_t err;
    zip_error_init_with_code(&err, code);
    std::string msg = zip_error_strerror(&err);
    zip_error_fini(&err);
    return failTemp(msg);
  }
  ZipHandle z(raw);
  for (const fs::path& f : files) {
    zip_source_t* src = zip_source_file(z.get(), f.c_str(), 0, -1);
    if (!src) return failTemp(zip_strerror(z.get()));
    if (zip_file_add(z.get(), f.filename().c_str(), src, ZIP_FL_ENC_UTF_8) < 0) {
      // zip_file_add takes ownership of the source only on success; after a failure it is still
      // ours to free.
      zip_source_free(src);
      return failTemp(zip_strerror(z.get()));
    }
  }
  // The library reads the files and writes the archive only now.
  if (zip_close(z.get()) != 0) return failTemp(zip_strerror(z.get()));
  // A successful zip_close has already freed the handle, so it must be released or ZipCloser would
  // free it again. After a failed close the handle is still owned, and ZipCloser discards it.
  z.release();
  return commitFile(*temp, archive, Replace::Yes);
}

UnzipReport unzipTo(const fs::path& archive, const fs::path& folder, const UnzipOptions& options) {
  UnzipReport rep;
  if (!isFolder(folder)) {
    rep.status = fail("Cannot unpack into " + quoted(folder) + ": not a folder");
    return rep;
  }
  auto z = openArchive(archive);
  if (!z) {
    rep.status = fail(z.message());
    return rep;
  }
  zip_int64_t n = zip_get_num_entries(z->get(), 0);
  if (n < 0 || static_cast<std::uint64_t>(n) > options.limits.maxEntries) {
    rep.status = fail("Archive " + quoted(archive) + " has too many entries (" + std::to_string(n) + ")");
    return rep;
  }
  std::error_code ec;
  // Links in the folder's own path are resolved here, since prepareFolders only examines the
  // pieces below root.
  fs::path root = fs::weakly_canonical(folder, ec);
  if (ec) root = folder;
  // The Unpacker holds references to options and rep and borrows the archive handle, so all three
  // must outlive it.
  Unpacker u{z->get(), root, options, rep, 0, {}};
  for (zip_int64_t i = 0; i < n; ++i)
    if (!u.entry(static_cast<zip_uint64_t>(i))) break;
  return rep;
}

}  // namespace eng
