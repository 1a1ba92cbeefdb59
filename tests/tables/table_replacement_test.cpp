// A table file replaced whole (sorting, summing, `table load`): the old file stays byte for byte until
// the new one is whole (a full disk), another program's transaction on the old file is waited for and
// keeps its journal, and no write-ahead log of the old file is left beside the new one.
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/file_size_limit.h"
#include "support/sqlite_files.h"
#include "tables/sort_env.h"
#include "tables/sort_table.h"
#include "tables/sum_table.h"
#include "tables/table_file.h"
#include "tables/tsv_table.h"

namespace zorw::sorttest {
namespace {

const char kIn[] = "D:\\QZorW\\In.Cds";
const char kDef[] = "D:\\QZorW\\In.Def";
const char kOut[] = "D:\\QZorW\\Out.Cds";
const char kOutDef[] = "D:\\QZorW\\Out.Def";
const char kTsv[] = "D:\\QZorW\\In.tsv";

const std::vector<Column> kLayout = {{6, "Kod", "PM"}, {8, "Castka", "N2"}, {30, "Text", "PM"}};

using testing::FileSizeLimit;

class TableReplacementTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    std::filesystem::create_directories(base_ + "/drives/d/QZorW");
    WriteDef(kDef, kLayout);
    Rows rows;
    std::string tsv;
    for (int i = 0; i < 3000; ++i) {
      const std::string code = std::to_string(100000 + i);
      rows.push_back({code, "    1,00", "text of row " + code});
      tsv += code + "\t    1,00\ttext of row " + code + "\n";
    }
    WriteTable(kIn, kLayout, rows);
    Write(kTsv, tsv);
    TCdsProc& p = CdsProc();
    p.ProcIn = kIn;
    p.ProcInDef = kDef;
    p.ProcOut = kOut;
    p.ProcOutDef = kOutDef;
    p.ProcDef2 = "";
    p.ProcBlock = 2000;
    p.ProcSortKind = 2;
    p.ProcSlovCount = 1;
    p.ProcSlova[1] = 1;
  }

  bool LoadTable() {
    std::string error;
    return LoadTsvTable(kDef, kTsv, kOut, &error);
  }
  bool SideFilesLeft() {
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
      if (std::filesystem::exists(Host(kOut) + suffix)) return true;
    }
    return false;
  }
};

struct Replacement {
  const char* name;
  std::function<bool()> run;
};

// With the disk full, a replacement fails and says the old content was kept: it was, byte for byte.
TEST_F(TableReplacementTest, AFullDiskLeavesTheOldOutputByteForByte) {
  const Replacement cases[] = {
      {"sort", [] { return SortTable(CdsProc(), false); }},
      {"sum", [] { return SumTable(CdsProc()); }},
      {"table load", [this] { return LoadTable(); }},
  };
  for (const Replacement& c : cases) {
    WriteTable(kOut, {{12, "Stary", "PM"}}, {{"old 1"}, {"old 2"}, {"old 3"}});
    const std::string before = Read(kOut);
    {
      FileSizeLimit full(16384);
      EXPECT_FALSE(c.run()) << c.name;
    }
    EXPECT_TRUE(Read(kOut) == before) << c.name << ": the old output was changed";
    EXPECT_FALSE(SideFilesLeft()) << c.name;
  }
}

// A table sorted into itself is replaced while the reads of it are still open in this process: they
// do not hold the replacement up.
TEST_F(TableReplacementTest, ATableSortedIntoItselfIsReplaced) {
  TCdsProc& p = CdsProc();
  p.ProcOut = kIn;
  p.ProcOutDef = "D:\\QZorW\\Sorted.Def";
  p.ProcSlova[1] = 3;
  ASSERT_TRUE(SortTable(p, false));
  const Rows sorted = ReadRows(kIn);
  ASSERT_EQ(sorted.size(), 3000u);
  for (const char* suffix : {"-journal", "-wal", "-shm"})
    EXPECT_FALSE(std::filesystem::exists(Host(kIn) + suffix));
}

// Another program's write transaction on the old file when `table load` replaces it: the replacement
// waits for it, its commit succeeds (its journal was left to it), and the new table is whole.
TEST_F(TableReplacementTest, AnotherProgramsTransactionIsWaitedForAndKeepsItsJournal) {
  SystemClock real;
  SetClock(&real);
  WriteTable(kOut, {{12, "Stary", "PM"}}, {{"old 1"}, {"old 2"}});
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t other = testing::ForkSqliteWriter(Host(kOut), [&ready](sqlite3* db) {
    close(ready[0]);
    if (sqlite3_exec(db, "BEGIN IMMEDIATE; INSERT INTO records VALUES(3, 'old 3')", nullptr, nullptr,
                     nullptr) != SQLITE_OK)
      return 3;
    const char one = 1;
    if (write(ready[1], &one, 1) != 1) return 4;
    usleep(400000);
    // The commit removes the transaction's own journal; anything else having taken it fails it.
    const int rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    return rc == SQLITE_OK ? 0 : 10 + (sqlite3_extended_errcode(db) >> 8);
  });
  ASSERT_GE(other, 0);
  close(ready[1]);
  char one;
  ASSERT_EQ(read(ready[0], &one, 1), 1);
  close(ready[0]);
  EXPECT_TRUE(LoadTable());
  int status = 0;
  waitpid(other, &status, 0);
  SetClock(&clock_);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the other program's commit failed";
  EXPECT_EQ(ReadRows(kOut).size(), 3000u);
  EXPECT_FALSE(SideFilesLeft());
}

// The old file in write-ahead-log form with frames not yet checkpointed (its writer was killed): the
// log is played into the old file before it goes, and the new table holds exactly the new rows for
// SQLite and this system's reader alike. While another connection keeps a log open, the replacement
// is refused and the old file left as it is.
TEST_F(TableReplacementTest, AWriteAheadLogOfTheOldFileNeverReachesTheNewOne) {
  WriteTable(kOut, {{12, "Stary", "PM"}}, {{"old 1"}});
  std::string inserts;
  for (int i = 2; i < 2000; ++i)
    inserts += "INSERT INTO records VALUES(" + std::to_string(i) + ", 'wal row');";
  testing::KillWriterAfterLoggedCommit(Host(kOut), inserts);
  ASSERT_TRUE(std::filesystem::exists(Host(kOut) + "-wal"));

  ASSERT_TRUE(LoadTable());
  EXPECT_FALSE(SideFilesLeft());
  const Rows rows = ReadRows(kOut);
  ASSERT_EQ(rows.size(), 3000u);
  EXPECT_EQ(rows[0][0], "100000");
  EXPECT_EQ(testing::QueryRows(Host(kOut), "SELECT count(*), count(DISTINCT f1) FROM records"),
            std::vector<std::string>{"3000|3000"});

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(Host(kOut).c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "PRAGMA journal_mode=WAL; DELETE FROM records WHERE rec > 10", nullptr,
                         nullptr, nullptr),
            SQLITE_OK);
  const std::string before = Read(kOut);
  EXPECT_FALSE(LoadTable());
  EXPECT_TRUE(Read(kOut) == before) << "the old file was changed";
  sqlite3_close(other);
  EXPECT_EQ(ReadRows(kOut).size(), 10u);
}

}  // namespace
}  // namespace zorw::sorttest
