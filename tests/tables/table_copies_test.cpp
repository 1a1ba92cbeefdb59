// The file copies (common/copies.h) of table files: a copy never opens or closes the source outside
// SQLite while this process reads it (the reader's lock would be dropped), a copy put over a table
// takes nothing of the old file's write-ahead log, and a workstation's current copy is told from the
// file system's data alone yet refreshed after every save of its source.
#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/content_digest.h"
#include "common/copies.h"
#include "tables/table_file.h"
#include "tables/table_scan.h"
#include "tables_fixture.h"

namespace zorw::tabletest {
namespace {

const char kSource[] = "D:\\QZorW\\Mater.Cds";
const char kCopy[] = "C:\\A_Run\\Cisel\\Mater.Cds";

// True when another process sees a read lock SQLite holds on the file `host`: a write lock over
// SQLite's shared-lock bytes (from its pending byte + 2, 510 bytes) would conflict with it.
bool ReadLockSeenByOthers(const std::string& host) {
  const pid_t child = fork();
  if (child == 0) {
    const int fd = open(host.c_str(), O_RDONLY);
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = 0x40000000 + 2;
    probe.l_len = 510;
    if (fd < 0 || fcntl(fd, F_GETLK, &probe) != 0) _exit(2);
    _exit(probe.l_type == F_UNLCK ? 1 : 0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class TableCopiesTest : public TablesTest {
 protected:
  void SetUp() override {
    TablesTest::SetUp();
    std::filesystem::create_directories(base_ + "/drives/c/A_Run/Cisel");
    WriteTable(kSource, {{"Kod", 6}, {"Nazev", 20}}, {{"000001", "sroub"}, {"000002", "matice"}});
  }
  bool SideFilesBeside(const std::string& path) {
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
      if (std::filesystem::exists(Host(path) + suffix)) return true;
    }
    return false;
  }
};

struct CopyCase {
  const char* name;
  std::function<void()> prepare;  // before the source is opened
  std::function<bool()> run;
};

// A read of the source is open in this process while each copy runs: its lock on the file holds.
TEST_F(TableCopiesTest, CopiesKeepTheLocksOfThisProcessOnTheSource) {
  const std::vector<CopyCase> cases{
      {"CopyOneFile", {}, [] { return CopyOneFile(kSource, kCopy, false) == kCopyOk; }},
      {"RefreshCopy of a current copy", [] { ASSERT_EQ(RefreshCopy(kSource, kCopy), kCopyOk); },
       [] { return RefreshCopy(kSource, kCopy) == kCopyOk; }},
      {"CopySafely", {}, [] { return CopySafely(kSource, kCopy, false); }},
      {"ArchiveCopy", {}, [] { return !ArchiveCopy(kSource, "C:\\A_Run\\Archiv", 2).empty(); }},
      {"FileDigestText", {}, [] { return FileDigestText(kSource).has_value(); }},
  };
  for (const CopyCase& c : cases) {
    std::filesystem::remove(Host(kCopy));
    if (c.prepare) c.prepare();
    auto scan = std::make_unique<TableScan>();
    ASSERT_EQ(scan->Open(kSource), TableFileStatus::Ok) << c.name;
    ASSERT_TRUE(ReadLockSeenByOthers(Host(kSource))) << c.name;
    EXPECT_TRUE(c.run()) << c.name;
    EXPECT_TRUE(ReadLockSeenByOthers(Host(kSource))) << c.name << " dropped the reader's lock";
    scan.reset();
    if (std::filesystem::exists(Host(kCopy))) {
      EXPECT_EQ(Rows(kCopy), Rows(kSource)) << c.name;
    }
  }
}

// The old target in write-ahead-log form with frames its killed writer left: the copy put over it
// holds exactly the source's rows, and no log of the old file stays beside it.
TEST_F(TableCopiesTest, ACopyOverATableTakesNothingOfItsOldLog) {
  WriteTable(kCopy, {{"Kod", 6}, {"Nazev", 20}}, {{"000009", "stary"}});
  std::string inserts;
  for (int i = 2; i < 500; ++i) inserts += "INSERT INTO records VALUES(" + std::to_string(i) + ", 'x', 'y');";
  zorw::testing::KillWriterAfterLoggedCommit(Host(kCopy), inserts);
  ASSERT_TRUE(std::filesystem::exists(Host(kCopy) + "-wal"));

  ASSERT_EQ(CopyOneFile(kSource, kCopy, true), kCopyOk);
  EXPECT_FALSE(SideFilesBeside(kCopy));
  EXPECT_EQ(Rows(kCopy), Rows(kSource));
  EXPECT_EQ(QueryRows(Host(kCopy), "SELECT count(*) FROM records"), std::vector<std::string>{"2"});
}

// A current copy is left as it is (not written again); a save in place of the source, which keeps
// its size, makes the next refresh copy it.
TEST_F(TableCopiesTest, ARefreshCopiesOnlyASourceSavedSince) {
  ASSERT_EQ(RefreshCopy(kSource, kCopy), kCopyOk);
  struct stat first, second;
  ASSERT_EQ(stat(Host(kCopy).c_str(), &first), 0);
  ASSERT_EQ(RefreshCopy(kSource, kCopy), kCopyOk);
  ASSERT_EQ(stat(Host(kCopy).c_str(), &second), 0);
  EXPECT_EQ(first.st_ino, second.st_ino) << "a current copy was written again";

  const auto size = std::filesystem::file_size(Host(kSource));
  usleep(20000);  // past the file system's clock tick of the last write
  ExecSql(Host(kSource), "UPDATE records SET f2 = 'podlozka' WHERE rec = 2");
  ASSERT_EQ(std::filesystem::file_size(Host(kSource)), size);
  ASSERT_EQ(RefreshCopy(kSource, kCopy), kCopyOk);
  EXPECT_EQ(Rows(kCopy), Rows(kSource));
  EXPECT_EQ(Rows(kCopy)[1][1], "podlozka");
}

}  // namespace
}  // namespace zorw::tabletest
