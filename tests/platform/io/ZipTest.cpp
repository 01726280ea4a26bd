/*
 * Tests packing, listing and unpacking of zip archives on real files in a temporary folder.
 * Ordinary archives come from zipFiles; awkward ones are written by makeArchive straight through
 * libzip, or have their bytes altered afterwards. unzipTo answers with a report: status speaks for
 * the archive as a whole, while written, skipped and clashes sort out its entries. The tests
 * compare that report with what is really on disk, both in the target folder and around it.
 */
#include "platform/io/Zip.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

#include <algorithm>
#include <map>

#include "platform/io/IoTestUtil.h"

using namespace eng;
namespace fs = std::filesystem;
using iotest::get;
using iotest::put;

namespace {

struct RawEntry {
  std::string name;
  std::string data;
  zip_uint32_t unixMode = 0;  // 0: leave the library's default attributes
};

// Writes an archive straight through the library, so tests can store names our packer never would.
void makeArchive(const fs::path& path, const std::vector<RawEntry>& entries) {
  int err = 0;
  // ZIP_TRUNCATE drops whatever was at the path, so the archive holds just the given entries.
  zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  // A fatal assertion needs a function that returns void, and it leaves this helper, not the
  // calling test.
  ASSERT_NE(z, nullptr);
  for (const auto& e : entries) {
    zip_int64_t idx;
    if (e.name.ends_with("/")) {
      idx = zip_dir_add(z, e.name.c_str(), ZIP_FL_ENC_RAW);
    } else {
      // The library copies nothing until close, so the bytes must outlive this loop: keep them in the entry.
      zip_source_t* src = zip_source_buffer(z, e.data.data(), e.data.size(), 0);
      ASSERT_NE(src, nullptr);
      idx = zip_file_add(z, e.name.c_str(), src, ZIP_FL_ENC_RAW);
    }
    ASSERT_GE(idx, 0) << e.name << ": " << zip_strerror(z);
    // For Unix entries the file mode sits in the upper 16 bits of the attributes. This is how an
    // entry declares itself a link or a fifo.
    if (e.unixMode) zip_file_set_external_attributes(z, zip_uint64_t(idx), 0, ZIP_OPSYS_UNIX, e.unixMode << 16);
  }
  // The entry data is read and the archive written here, so entries must still be alive.
  ASSERT_EQ(zip_close(z), 0);
}

// Looking up a name that was not skipped gives an empty reason, in which no search word is found.
// Entries with the same name would share one slot, so tests check the count on rep.skipped itself.
std::map<std::string, std::string> skippedByName(const UnzipReport& r) {
  std::map<std::string, std::string> out;
  for (auto& s : r.skipped) out[s.entry] = s.reason;
  return out;
}

// Works on a copy, so the report keeps its own order.
std::vector<std::string> sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

TEST(Zip, PackListAndUnpackRoundTrip) {
  iotest::TempFolder t;
  put(t / "Mods/Tank.vyxmod", "tank data");
  put(t / "Saves/Base.vyxsave", std::string(100000, 's'));
  fs::path archive = t / "Mods/pack.zip";
  ASSERT_TRUE(zipFiles(archive, {t / "Mods/Tank.vyxmod", t / "Saves/Base.vyxsave"}));

  auto list = listZip(archive);
  ASSERT_TRUE(list) << list.message();
  ASSERT_EQ(list->size(), 2u);
  EXPECT_EQ((*list)[0].name, "Tank.vyxmod");  // at the archive root, in the given order
  EXPECT_EQ((*list)[1].name, "Base.vyxsave");
  // The listed size is the unpacked one, however small the repeated letter compresses.
  EXPECT_EQ((*list)[1].size, 100000u);

  // unzipTo needs an existing target folder; BrokenArchivesFail checks that it refuses a missing
  // one.
  fs::create_directory(t / "out");
  auto rep = unzipTo(archive, t / "out");
  ASSERT_TRUE(rep.status) << rep.status.message();
  EXPECT_EQ(sorted(rep.written), (std::vector<std::string>{"Base.vyxsave", "Tank.vyxmod"}));
  EXPECT_TRUE(rep.skipped.empty());
  EXPECT_EQ(get(t / "out/Tank.vyxmod"), "tank data");
  EXPECT_EQ(get(t / "out/Base.vyxsave"), std::string(100000, 's'));
  EXPECT_EQ(iotest::namesIn(t / "out"), (std::vector<std::string>{"Base.vyxsave", "Tank.vyxmod"}));
}

TEST(Zip, PackingReplacesAnArchiveAtomically) {
  iotest::TempFolder t;
  put(t / "a.vyxmod", "a");
  // The old content is not a zip, so packing cannot succeed by opening it and adding to it.
  put(t / "pack.zip", "not an archive at all");
  ASSERT_TRUE(zipFiles(t / "pack.zip", {t / "a.vyxmod"}));
  auto list = listZip(t / "pack.zip");
  ASSERT_TRUE(list) << list.message();
  ASSERT_EQ(list->size(), 1u);

  // Failures leave the previous archive and no temporary file.
  std::string before = get(t / "pack.zip");
  EXPECT_FALSE(zipFiles(t / "pack.zip", {}));
  // The first input is good and the second is missing, so the failure must undo a pack that has
  // valid files in it.
  EXPECT_FALSE(zipFiles(t / "pack.zip", {t / "a.vyxmod", t / "missing.vyxmod"}));
  put(t / "sub/a.vyxmod", "other a");
  // Files are stored by bare name at the archive root, so the two a.vyxmod files would collide
  // there.
  auto dup = zipFiles(t / "pack.zip", {t / "a.vyxmod", t / "sub/a.vyxmod"});
  EXPECT_FALSE(dup);
  EXPECT_NE(dup.message().find("two files"), std::string::npos);
  // The archive may not be its own input.
  EXPECT_FALSE(zipFiles(t / "pack.zip", {t / "pack.zip"}));
  EXPECT_EQ(get(t / "pack.zip"), before);
  EXPECT_EQ(iotest::namesIn(t.path()), (std::vector<std::string>{"a.vyxmod", "pack.zip", "sub"}));
}

TEST(Zip, HostileEntriesAreSkippedAndTheRestUnpacked) {
  iotest::TempFolder t;
  fs::path archive = t / "evil.zip";
  // Relative escapes are aimed one level above dest, inside the test's own folder, where the
  // listing at the end would show them. The link entry carries its target as data.
  makeArchive(archive, {
                           {"../evil.txt", "escaped"},
                           {"/abs.txt", "absolute"},
                           {"a/../../up.txt", "escaped"},
                           {"..\\win.txt", "escaped"},
                           {"C:/drive.txt", "drive"},
                           {"nested/deep/ok.txt", "deep"},
                           {"ok.txt", "plain"},
                           {"folder/", ""},
                           {"link", "../../outside", S_IFLNK | 0777},
                           {"fifo", "", S_IFIFO | 0644},
                           {"big.bin", std::string(2 << 20, '\0')},
                       });
  fs::create_directory(t / "dest");
  UnzipOptions opt;
  // The cap is 1 MiB and big.bin unpacks to 2 MiB.
  opt.limits.maxEntryBytes = 1 << 20;
  auto rep = unzipTo(archive, t / "dest", opt);
  // Skipped entries do not make the whole run fail.
  ASSERT_TRUE(rep.status) << rep.status.message();
  EXPECT_EQ(sorted(rep.written), (std::vector<std::string>{"nested/deep/ok.txt", "ok.txt"}));
  auto skipped = skippedByName(rep);
  for (const char* name : {"../evil.txt", "/abs.txt", "a/../../up.txt", "..\\win.txt", "C:/drive.txt"})
    EXPECT_NE(skipped[name].find("outside"), std::string::npos) << name << ": " << skipped[name];
  EXPECT_NE(skipped["link"].find("link"), std::string::npos);
  EXPECT_NE(skipped["fifo"].find("not a file"), std::string::npos);
  EXPECT_NE(skipped["big.bin"].find("too large"), std::string::npos);
  // Five outside paths, the link, the fifo and the large file. With two files written that leaves
  // "folder/" out of eleven entries: it is created but appears in neither list.
  EXPECT_EQ(rep.skipped.size(), 8u);

  EXPECT_EQ(get(t / "dest/nested/deep/ok.txt"), "deep");
  EXPECT_EQ(get(t / "dest/ok.txt"), "plain");
  EXPECT_TRUE(fs::is_directory(t / "dest/folder"));
  EXPECT_EQ(iotest::namesIn(t / "dest"), (std::vector<std::string>{"folder", "nested", "ok.txt"}));
  EXPECT_EQ(iotest::namesIn(t.path()), (std::vector<std::string>{"dest", "evil.zip"}));
  // A file of that name might already be on the machine, so only its content would prove an
  // escape.
  EXPECT_FALSE(fs::exists("/abs.txt") && get("/abs.txt") == "absolute");
}

TEST(Zip, TotalSizeAndEntryCountCaps) {
  iotest::TempFolder t;
  fs::path archive = t / "many.zip";
  makeArchive(archive, {{"a", std::string(600 << 10, 'a')}, {"b", std::string(600 << 10, 'b')}, {"c", "small"}});
  fs::create_directory(t / "dest");
  UnzipOptions opt;
  opt.limits.maxTotalBytes = 1 << 20;
  auto rep = unzipTo(archive, t / "dest", opt);
  ASSERT_TRUE(rep.status) << rep.status.message();
  // The first entry takes 614400 of 1048576 bytes. The second would bring the total to 1228800 and
  // is skipped, but its size is not held against the third, which still fits.
  EXPECT_EQ(rep.written, (std::vector<std::string>{"a", "c"}));
  EXPECT_NE(skippedByName(rep)["b"].find("limit"), std::string::npos);
  EXPECT_FALSE(fs::exists(t / "dest/b"));

  fs::create_directory(t / "dest2");
  // Too many entries refuse the whole archive before anything is written, unlike the size caps,
  // which cost single entries. The archive has three entries against a cap of 2.
  opt.limits.maxEntries = 2;
  auto tooMany = unzipTo(archive, t / "dest2", opt);
  EXPECT_FALSE(tooMany.status);
  EXPECT_TRUE(tooMany.written.empty());
  EXPECT_TRUE(iotest::namesIn(t / "dest2").empty());
  EXPECT_FALSE(listZip(archive, 2));
}

// Rewrites the uncompressed size an archive claims for its only entry, in both headers.
std::string withClaimedSize(std::string zip, std::uint32_t size) {
  // Finds the first header with this signature and overwrites four bytes at the offset, which is
  // enough for an archive with one entry.
  auto patch = [&](const std::string& sig, std::size_t offset) {
    std::size_t at = zip.find(sig);
    ASSERT_NE(at, std::string::npos);
    // Zip numbers are little-endian: 100 is stored as 64 00 00 00 in hex.
    for (int k = 0; k < 4; ++k) zip[at + offset + std::size_t(k)] = char((size >> (8 * k)) & 0xFF);
  };
  // The unpacked size lies 22 bytes into the local header and 24 bytes into the central directory
  // header.
  patch(std::string("PK\x03\x04", 4), 22);
  patch(std::string("PK\x01\x02", 4), 24);
  return zip;
}

TEST(Zip, AnEntryThatInflatesPastItsClaimedSizeIsNotWritten) {
  iotest::TempFolder t;
  // 4 MiB of zeros, four times the entry cap set below, against a claim of 100 bytes.
  makeArchive(t / "honest.zip", {{"bomb.bin", std::string(4 << 20, '\0')}});
  iotest::put(t / "liar.zip", withClaimedSize(get(t / "honest.zip"), 100));
  auto list = listZip(t / "liar.zip");
  ASSERT_TRUE(list) << list.message();
  ASSERT_EQ(list->size(), 1u);
  ASSERT_EQ((*list)[0].size, 100u);  // the header passes the size check
  fs::create_directory(t / "dest");
  UnzipOptions opt;
  opt.limits.maxEntryBytes = 1 << 20;
  auto rep = unzipTo(t / "liar.zip", t / "dest", opt);
  EXPECT_TRUE(rep.written.empty());
  ASSERT_EQ(rep.skipped.size(), 1u);
  EXPECT_EQ(rep.skipped[0].entry, "bomb.bin");
  // The library does not notice the lie; counting what comes out does.
  EXPECT_NE(rep.skipped[0].reason.find("too large"), std::string::npos) << rep.skipped[0].reason;
  // What was unpacked before the cap was hit must not stay behind as a partial file.
  EXPECT_TRUE(iotest::namesIn(t / "dest").empty());
}

TEST(Zip, ExistingFilesAreKeptUnlessTheCallerSaysReplace) {
  iotest::TempFolder t;
  fs::path archive = t / "pack.zip";
  makeArchive(archive, {{"mine.vyxmod", "theirs"}, {"new.vyxmod", "new"}});
  put(t / "dest/mine.vyxmod", "mine");

  // A dry run fills the report as a real one would, so a caller can show the clashes before
  // choosing.
  UnzipOptions dry;
  dry.dryRun = true;
  auto plan = unzipTo(archive, t / "dest", dry);
  ASSERT_TRUE(plan.status);
  EXPECT_EQ(plan.clashes, std::vector<std::string>{"mine.vyxmod"});
  EXPECT_EQ(plan.written, std::vector<std::string>{"new.vyxmod"});
  EXPECT_EQ(iotest::namesIn(t / "dest"), std::vector<std::string>{"mine.vyxmod"});  // nothing written

  // Default options keep existing files: the clash is reported and the other entry is still
  // written.
  auto keep = unzipTo(archive, t / "dest");
  EXPECT_EQ(keep.clashes, std::vector<std::string>{"mine.vyxmod"});
  EXPECT_EQ(get(t / "dest/mine.vyxmod"), "mine");
  EXPECT_EQ(get(t / "dest/new.vyxmod"), "new");

  UnzipOptions replace;
  replace.replace = Replace::Yes;
  // Both files exist by now; with replacing allowed neither is listed as a clash.
  auto over = unzipTo(archive, t / "dest", replace);
  ASSERT_TRUE(over.status);
  EXPECT_TRUE(over.clashes.empty());
  EXPECT_EQ(get(t / "dest/mine.vyxmod"), "theirs");
  for (auto& n : iotest::namesIn(t / "dest")) EXPECT_FALSE(n.ends_with(".tmp")) << n;
}

TEST(Zip, LinksAlreadyInTheFolderAreNotFollowed) {
  iotest::TempFolder t;
  fs::create_directories(t / "dest");
  fs::create_directories(t / "outside");
  // Two different traps: a linked folder on the way to sub/x.txt and, below, a link at the very
  // place where victim.txt would go.
  fs::create_directory_symlink(t / "outside", t / "dest/sub");
  put(t / "outside/victim.txt", "safe");
  fs::create_symlink(t / "outside/victim.txt", t / "dest/victim.txt");
  fs::path archive = t / "a.zip";
  makeArchive(archive, {{"sub/x.txt", "through a link"}, {"victim.txt", "overwritten"}});
  UnzipOptions opt;
  // With replacing allowed, an existing target is no reason to skip, so only the link rule can
  // protect these files.
  opt.replace = Replace::Yes;
  auto rep = unzipTo(archive, t / "dest", opt);
  ASSERT_TRUE(rep.status) << rep.status.message();
  EXPECT_NE(skippedByName(rep)["sub/x.txt"].find("link"), std::string::npos);
  EXPECT_FALSE(fs::exists(t / "outside/x.txt"));
  EXPECT_NE(skippedByName(rep)["victim.txt"].find("link"), std::string::npos);
  EXPECT_EQ(get(t / "outside/victim.txt"), "safe");
  // The link must survive too: swapping it for a regular file would spare the victim but still
  // count as writing.
  EXPECT_TRUE(fs::is_symlink(t / "dest/victim.txt"));
  EXPECT_TRUE(rep.written.empty());
}

TEST(Zip, BrokenArchivesFail) {
  iotest::TempFolder t;
  fs::create_directory(t / "dest");
  put(t / "garbage.zip", std::string(1000, 'g'));
  EXPECT_FALSE(unzipTo(t / "garbage.zip", t / "dest").status);
  EXPECT_FALSE(listZip(t / "garbage.zip"));
  EXPECT_FALSE(unzipTo(t / "missing.zip", t / "dest").status);
  makeArchive(t / "ok.zip", {{"a", "b"}});
  // The archive is good here, so the missing folder alone causes the failure.
  EXPECT_FALSE(unzipTo(t / "ok.zip", t / "no-such-folder").status);
  std::string whole = get(t / "ok.zip");
  // The archive's end record is 22 bytes without a comment, so cutting 10 leaves it incomplete.
  put(t / "cut.zip", whole.substr(0, whole.size() - 10));
  EXPECT_FALSE(unzipTo(t / "cut.zip", t / "dest").status);
  EXPECT_TRUE(iotest::namesIn(t / "dest").empty());
}

}  // namespace
