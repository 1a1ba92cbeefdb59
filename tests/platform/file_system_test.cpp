/*
 * Checks the file operations on drive paths, mostly by acting through the drive path and then
 * looking at the host file or asking a second function. The fixture gives each test an empty C:\T,
 * and c_ is the host directory of drive C, so C:\T\a.txt and c_ + "/T/a.txt" are the same file.
 * Operations report an error code with kErrNone for success, while lookups without a result return
 * nullopt. WriteFileAtomic prepares the input of several tests and has its own test for replacing
 * a file. The path-splitting test at the end works on text alone.
 */
#include "platform/file_system.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include <filesystem>

#include "platform/drives.h"
#include "platform/file_lock.h"
#include "temp_drive_map.h"

namespace zorw {
namespace {

namespace fs = std::filesystem;
using testing::TempDriveMap;

class FileSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    c_ = map_.AddDrive('c');
    fs::create_directories(c_ + "/T");
  }
  // Whether the temporary directory keeps user extended attributes.
  bool HasXattrs() {
    // The probe goes beside T and not into it, so that listings of T do not show it.
    TempDriveMap::Put(c_ + "/probe", "");
    return setxattr((c_ + "/probe").c_str(), "user.probe", "1", 1, 0) == 0;
  }
  // Keeps the order in which ListMatching returns the entries, so comparing with a vector checks
  // the order too.
  std::vector<std::string> Names(const std::string& mask) {
    std::vector<std::string> names;
    for (const auto& info : ListMatching(mask)) names.push_back(info.name);
    return names;
  }
  TempDriveMap map_;
  std::string c_;
};

TEST_F(FileSystemTest, ReadOnlyIsTheOwnersWriteBitOtherAttributesAnExtendedAttribute) {
  ASSERT_EQ(WriteFileAtomic("C:\\T\\a.txt", "abc"), kErrNone);
  EXPECT_EQ(GetAttributes("C:\\T\\a.txt"), 0u);
  EXPECT_EQ(GetAttributes("C:\\T"), uint32_t{kAttrDirectory});
  EXPECT_EQ(GetAttributes("C:\\T\\missing"), std::nullopt);

  ASSERT_EQ(SetAttributes("C:\\t\\A.TXT", kAttrReadOnly | kAttrHidden | kAttrArchive), kErrNone);
  EXPECT_EQ(fs::status(c_ + "/T/a.txt").permissions() & fs::perms::owner_write, fs::perms::none);
  // Hidden and archive need extended attributes. Where the file system refuses them, only the
  // read-only flag, held in the file mode, can be read back.
  const uint32_t extra = HasXattrs() ? (kAttrHidden | kAttrArchive) : 0;
  EXPECT_EQ(GetAttributes("C:\\T\\a.txt"), kAttrReadOnly | extra);

  // Read-only blocks writing (for every user) but not deletion, as on Windows.
  BinaryFile f;
  // The kernel lets root write in spite of the mode bits, so the refusal has to come from these
  // functions themselves.
  EXPECT_EQ(f.Create("C:\\T\\a.txt"), kErrAccessDenied);
  EXPECT_EQ(f.OpenReadWrite("C:\\T\\a.txt"), kErrAccessDenied);
  EXPECT_EQ(WriteFileAtomic("C:\\T\\a.txt", "new"), kErrAccessDenied);
  // The refused Create must not have emptied the file.
  EXPECT_EQ(ReadWholeFile("C:\\T\\a.txt"), "abc");

  // SetAttributes replaces the whole set: leaving out read-only and hidden clears them.
  ASSERT_EQ(SetAttributes("C:\\T\\a.txt", kAttrArchive), kErrNone);
  EXPECT_EQ(GetAttributes("C:\\T\\a.txt"), extra & kAttrArchive);
  // Set again so that RemoveFile is tried on a read-only file.
  ASSERT_EQ(SetAttributes("C:\\T\\a.txt", kAttrReadOnly), kErrNone);
  EXPECT_EQ(RemoveFile("C:\\T\\a.txt"), kErrNone);
  EXPECT_FALSE(fs::exists(c_ + "/T/a.txt"));
  EXPECT_EQ(SetAttributes("C:\\T\\a.txt", 0), kErrFileNotFound);
}

TEST_F(FileSystemTest, StampsOrderLikeModificationTimesToTheSecond) {
  struct Case {
    LocalDateTime older, newer;
  };
  // The pairs cross a second, a month end, a year end and a span of years ending on a leap day.
  // The stamp must grow over each of them and convert back to the same six fields.
  const Case cases[] = {
      {{2017, 4, 1, 10, 20, 30}, {2017, 4, 1, 10, 20, 31}},
      {{2017, 4, 30, 23, 59, 59}, {2017, 5, 1, 0, 0, 0}},
      {{2016, 12, 31, 23, 59, 59}, {2017, 1, 1, 0, 0, 0}},
      {{1999, 2, 28, 12, 0, 0}, {2024, 2, 29, 12, 0, 0}},
  };
  for (const auto& c : cases) {
    const auto& o = c.older;
    const auto& n = c.newer;
    const FileStamp so = StampFromLocal(o.year, o.month, o.day, o.hour, o.minute, o.second);
    const FileStamp sn = StampFromLocal(n.year, n.month, n.day, n.hour, n.minute, n.second);
    EXPECT_LT(so, sn);
    const LocalDateTime back = LocalFromStamp(sn);
    EXPECT_EQ(std::tie(back.year, back.month, back.day, back.hour, back.minute, back.second),
              std::tie(n.year, n.month, n.day, n.hour, n.minute, n.second));
  }

  ASSERT_EQ(WriteFileAtomic("C:\\T\\old.Cds", "1"), kErrNone);
  ASSERT_EQ(WriteFileAtomic("C:\\T\\new.Cds", "22"), kErrNone);
  const FileStamp stamp = StampFromLocal(2017, 4, 1, 10, 20, 31);
  ASSERT_EQ(SetFileStamp("C:\\T\\old.Cds", stamp), kErrNone);
  // The smallest step between two stamps has to survive being stored as the file's time and read
  // back.
  ASSERT_EQ(SetFileStamp("C:\\T\\new.Cds", stamp + 1), kErrNone);
  const auto old_info = StatFile("C:\\T\\OLD.cds");
  const auto new_info = StatFile("C:\\T\\new.Cds");
  ASSERT_TRUE(old_info && new_info);
  // The name comes from the directory entry, not from the spelling that was asked for.
  EXPECT_EQ(old_info->name, "old.Cds");
  EXPECT_EQ(old_info->stamp, stamp);
  EXPECT_EQ(new_info->stamp, stamp + 1);
  EXPECT_EQ(std::tie(old_info->year, old_info->month, old_info->day), std::make_tuple(2017, 4, 1));
  EXPECT_EQ(new_info->size, 2);
  EXPECT_EQ(SetFileStamp("C:\\T\\missing", stamp), kErrFileNotFound);
  EXPECT_EQ(StatFile("C:\\T\\missing"), std::nullopt);
}

TEST_F(FileSystemTest, StampsAreLocalTimeWithSummerTime) {
  if (!fs::exists("/usr/share/zoneinfo/Europe/Prague")) GTEST_SKIP() << "no time zone data";
  // Puts the time zone back however the test leaves, so later tests keep theirs.
  struct TimeZoneGuard {
    // Remembers whether TZ existed at all, since an unset variable differs from an empty one. It
    // must stay declared before saved, whose initialiser reads it.
    bool had = std::getenv("TZ") != nullptr;
    std::string saved = had ? std::getenv("TZ") : "";
    ~TimeZoneGuard() {
      if (had) {
        setenv("TZ", saved.c_str(), 1);
      } else {
        unsetenv("TZ");
      }
      tzset();
    }
  } guard;
  // Changed only after the guard has stored the old value. The tzset call then makes the C library
  // read the new zone.
  setenv("TZ", "Europe/Prague", 1);
  tzset();
  struct Case {
    LocalDateTime local;
    int64_t utc_seconds;  // the file's modification time
  };
  // Prague is two hours ahead of UTC in July and one hour in January, so a fixed offset could
  // satisfy only one of these cases.
  const Case cases[] = {
      {{2017, 7, 1, 12, 0, 0}, 1498903200},   // 10:00 UTC in summer time
      {{2017, 1, 15, 8, 30, 5}, 1484465405},  // 07:30:05 UTC in winter
  };
  ASSERT_EQ(WriteFileAtomic("C:\\T\\s.Cds", "s"), kErrNone);
  for (const auto& c : cases) {
    const auto& t = c.local;
    const FileStamp stamp = StampFromLocal(t.year, t.month, t.day, t.hour, t.minute, t.second);
    ASSERT_EQ(SetFileStamp("C:\\T\\s.Cds", stamp), kErrNone);
    struct stat st;
    ASSERT_EQ(stat((c_ + "/T/s.Cds").c_str(), &st), 0);
    // Compares with the raw time from stat, because an error made in both directions of the
    // conversion would cancel out when reading through StatFile.
    EXPECT_EQ(st.st_mtime, c.utc_seconds);
    const auto info = StatFile("C:\\T\\s.Cds");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->stamp, stamp);
    EXPECT_EQ(std::tie(info->year, info->month, info->day), std::tie(t.year, t.month, t.day));
  }
}

TEST_F(FileSystemTest, ListsMatchingFilesAndDirectoriesInNameOrder) {
  // Created out of order on purpose: the listing has to sort without regard to case. Plain byte
  // order would put README before b.Cds.
  for (const char* name : {"b.Cds", "A.cds", "c.txt", "README"}) {
    ASSERT_EQ(WriteFileAtomic(std::string("C:\\T\\") + name, name), kErrNone);
  }
  ASSERT_EQ(CreateDirectory("C:\\T\\Sub"), kErrNone);
  FileWriterLock lock;  // leaves the lock directory behind, which is no file of the system
  ASSERT_EQ(lock.TryLock("C:\\T\\b.Cds"), kErrNone);

  EXPECT_EQ(Names("C:\\T\\*.*"), (std::vector<std::string>{"A.cds", "b.Cds", "c.txt", "README", "Sub"}));
  EXPECT_EQ(Names("c:\\t\\*.CDS"), (std::vector<std::string>{"A.cds", "b.Cds"}));
  // One character before the dot, so README and Sub drop out.
  EXPECT_EQ(Names("C:\\T\\?.*"), (std::vector<std::string>{"A.cds", "b.Cds", "c.txt"}));
  EXPECT_EQ(Names("C:\\Missing\\*.*"), std::vector<std::string>{});
  EXPECT_EQ(Names(c_ + "/T/*.txt"), std::vector<std::string>{"c.txt"});
  ASSERT_TRUE(SetCurrentDir("C:\\T"));
  EXPECT_EQ(Names("*.TXT"), std::vector<std::string>{"c.txt"});

  // Without a wildcard the path names the directory itself, and its contents are not listed.
  const auto listed = ListMatching("C:\\T\\Sub");
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].attributes & kAttrDirectory, uint32_t{kAttrDirectory});
}

TEST_F(FileSystemTest, ErrorsAreWindowsCodes) {
  ASSERT_EQ(WriteFileAtomic("C:\\T\\a", "a"), kErrNone);
  ASSERT_EQ(WriteFileAtomic("C:\\T\\b", "b"), kErrNone);
  BinaryFile f;
  // A missing last component is "file not found"; a missing directory above it is "path not
  // found". The same split applies to the other calls below, and a drive without an entry counts
  // as a missing path.
  EXPECT_EQ(RemoveFile("C:\\T\\missing"), kErrFileNotFound);
  EXPECT_EQ(RemoveFile("C:\\Missing\\x"), kErrPathNotFound);
  EXPECT_EQ(RemoveFile("C:\\T"), kErrAccessDenied);
  EXPECT_EQ(f.Create("C:\\Missing\\x"), kErrPathNotFound);
  EXPECT_EQ(f.OpenRead("C:\\T\\missing"), kErrFileNotFound);
  EXPECT_EQ(f.OpenRead("C:\\T"), kErrAccessDenied);
  EXPECT_EQ(f.OpenRead("Q:\\x"), kErrPathNotFound);
  EXPECT_EQ(WriteFileAtomic("C:\\Missing\\x", "x"), kErrPathNotFound);
  EXPECT_EQ(CreateDirectory("C:\\T"), kErrFileExists);
  EXPECT_EQ(CreateDirectory("C:\\Missing\\Sub"), kErrPathNotFound);
  int error = 0;
  EXPECT_EQ(ReadWholeFile("C:\\T\\missing", &error), std::nullopt);
  EXPECT_EQ(error, kErrFileNotFound);

  // B finds the existing b, so the rename is refused and b keeps its content.
  EXPECT_EQ(RenameFile("C:\\T\\a", "C:\\T\\B"), kErrFileExists);
  EXPECT_EQ(ReadWholeFile("C:\\T\\b"), "b");
  EXPECT_EQ(RenameFile("C:\\T\\missing", "C:\\T\\c"), kErrFileNotFound);
  EXPECT_EQ(RenameFile("C:\\T\\a", "C:\\T\\c"), kErrNone);
  EXPECT_EQ(ReadWholeFile("C:\\T\\c"), "a");
  // Changing only the spelling renames the file as Windows does.
  EXPECT_EQ(RenameFile("C:\\T\\c", "C:\\T\\C"), kErrNone);
  // Both checks are needed on a case-sensitive host, where c and C could exist side by side.
  EXPECT_TRUE(fs::exists(c_ + "/T/C"));
  EXPECT_FALSE(fs::exists(c_ + "/T/c"));

  struct Case {
    int err, code;
  };
  // A full disk and an exhausted quota share one code, and EIO ends up as the general error.
  const Case cases[] = {{0, kErrNone},
                        {ENOENT, kErrFileNotFound},
                        {ENOTDIR, kErrPathNotFound},
                        {EACCES, kErrAccessDenied},
                        {EEXIST, kErrFileExists},
                        {ENOSPC, kErrDiskFull},
                        {EDQUOT, kErrDiskFull},
                        {EIO, kErrGeneral}};
  for (const auto& c : cases) EXPECT_EQ(WinErrorFromErrno(c.err), c.code) << c.err;
}

TEST_F(FileSystemTest, AtomicWriteReplacesKeepsAttributesAndLeavesNoTemporaryFile) {
  ASSERT_EQ(WriteFileAtomic("C:\\T\\data.Cds", "first", false), kErrNone);
  ASSERT_EQ(SetAttributes("C:\\T\\data.Cds", kAttrHidden), kErrNone);
  // Set directly on the host. Replacing by rename brings in a new file, so the mode and the hidden
  // attribute survive only if the save carries them over.
  fs::permissions(c_ + "/T/data.Cds", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // The length is given because the text contains a NUL: six letters, the NUL and x make 8 bytes.
  // Without it the string would end after "second".
  ASSERT_EQ(WriteFileAtomic("C:\\T\\DATA.cds", std::string("second\0x", 8)), kErrNone);
  EXPECT_EQ(ReadWholeFile("C:\\T\\data.Cds"), std::string("second\0x", 8));
  EXPECT_EQ(fs::status(c_ + "/T/data.Cds").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  if (HasXattrs()) {
    EXPECT_EQ(GetAttributes("C:\\T\\data.Cds"), uint32_t{kAttrHidden});
  }
  std::vector<std::string> entries;
  for (const auto& e : fs::directory_iterator(c_ + "/T")) entries.push_back(e.path().filename());
  // One entry shows two things: no temporary file remains, and writing to DATA.cds reused data.Cds
  // instead of adding a second spelling.
  EXPECT_EQ(entries, std::vector<std::string>{"data.Cds"});
}

TEST_F(FileSystemTest, BinaryFileReadsWritesAndSeeks) {
  BinaryFile out;
  ASSERT_EQ(out.Create("C:\\T\\rec.Dat"), kErrNone);
  EXPECT_EQ(out.Write("0123456789", 10), 10);
  EXPECT_TRUE(out.Sync());
  out.Close();
  EXPECT_FALSE(out.is_open());

  BinaryFile rw;
  ASSERT_EQ(rw.OpenReadWrite("C:\\T\\REC.dat"), kErrNone);
  ASSERT_TRUE(rw.Seek(4));
  EXPECT_EQ(rw.Write("ab", 2), 2);
  // Overwriting two bytes at offset 4 stays inside the file, so the size remains 10 and the
  // content is now 0123ab6789.
  EXPECT_EQ(rw.Size(), 10);
  BinaryFile moved = std::move(rw);
  EXPECT_FALSE(rw.is_open());
  ASSERT_TRUE(moved.Seek(2));
  char buf[16] = {};
  // Asks for 16 bytes from offset 2, but only 8 remain. The next read, at the end of the file,
  // returns 0.
  EXPECT_EQ(moved.Read(buf, 16), 8);
  EXPECT_EQ(std::string(buf, 8), "23ab6789");
  EXPECT_EQ(moved.Read(buf, 16), 0);
}

TEST(PathParts, SplitsAndJoinsSystemAndHostPaths) {
  struct Case {
    const char* path;
    const char* dir;
    const char* name;
  };
  // The directory part loses its last separator except where that separator is the root itself, as
  // in "C:\", "\" and "/". A path ending in a separator has an empty name.
  const Case cases[] = {
      {"C:\\A_Run\\Work\\x.Cds", "C:\\A_Run\\Work", "x.Cds"},
      {"C:\\x.Cds", "C:\\", "x.Cds"},
      {"C:x.Cds", "C:", "x.Cds"},
      {"\\QZorW", "\\", "QZorW"},
      {"x.Cds", "", "x.Cds"},
      {"C:\\A\\", "C:\\A", ""},
      {"/tmp/a b/x.Cds", "/tmp/a b", "x.Cds"},
      {"/x", "/", "x"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DirPart(c.path), c.dir) << c.path;
    EXPECT_EQ(NamePart(c.path), c.name) << c.path;
  }
  EXPECT_EQ(JoinPath("C:\\A_Run", "Work"), "C:\\A_Run\\Work");
  EXPECT_EQ(JoinPath("C:\\", "x"), "C:\\x");
  // No separator is added after a bare drive letter, since "C:\x" would mean the drive's root and
  // not its current directory.
  EXPECT_EQ(JoinPath("C:", "x"), "C:x");
  EXPECT_EQ(JoinPath("", "x"), "x");
  EXPECT_EQ(JoinPath("/tmp", "x"), "/tmp/x");
  EXPECT_EQ(JoinPath("/", "x"), "/x");
}

}  // namespace
}  // namespace zorw
