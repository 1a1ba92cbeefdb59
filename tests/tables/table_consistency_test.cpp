// Every reader of a table file sees one committed state while another process commits to it: the
// whole-file read, a record-by-record scan (the balances' way), sorting, summing and the table
// screen's background load, several of them at once in one process as a program runs them.
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>
#include <string>
#include <vector>

#include "support/sqlite_files.h"
#include "tables/sort_env.h"
#include "tables/sort_table.h"
#include "tables/sum_table.h"
#include "tables/table_file.h"
#include "tables/table_scan.h"

namespace zorw::sorttest {
namespace {

const char kIn[] = "D:\\QZorW\\In.Cds";
const char kInDef[] = "D:\\QZorW\\In.Def";
const char kOut[] = "C:\\A_Run\\Work\\Out.Cds";
const char kOutDef[] = "C:\\A_Run\\Work\\Out.Def";
constexpr int kRows = 40000;
// The two states the writer commits in turn: every row holds the one value or the other.
const char kOne[] = "    1,00";
const char kTwo[] = "    2,00";

const std::vector<Column> kLayout = {{6, "Kod", "PM"}, {8, "Castka", "N2"}};

class TableConsistencyTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Readers wait for the writer's commits in real time, as SQLite's busy handler does in use.
    SetClock(&real_clock_);
    std::filesystem::create_directories(base_ + "/drives/d/QZorW");
    WriteDef(kInDef, kLayout);
    Rows rows;
    for (int i = 0; i < kRows; ++i) rows.push_back({"X", kOne});
    WriteTable(kIn, kLayout, rows);
    TCdsProc& p = CdsProc();
    p.ProcIn = kIn;
    p.ProcInDef = kInDef;
    p.ProcOut = kOut;
    p.ProcOutDef = kOutDef;
    p.ProcDef2 = "";
    p.ProcBlock = 2000;
    p.ProcSortKind = 2;
    p.ProcSlovCount = 1;
    p.ProcSlova[1] = 1;
  }
  void TearDown() override {
    StopWriter();
    EngineTest::TearDown();
  }

  // A process of its own that commits the two states in turn through SQLite, as another program would.
  void StartWriter() {
    writer_ = testing::ForkSqliteWriter(Host(kIn), [](sqlite3* db) {
      sqlite3_busy_timeout(db, 60000);
      sqlite3_exec(db, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
      for (int turn = 0;; ++turn) {
        const std::string sql = std::string("BEGIN IMMEDIATE; UPDATE records SET f2 = '") +
                                (turn % 2 == 0 ? kTwo : kOne) + "'; COMMIT;";
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
          sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        }
      }
      return 0;
    });
    ASSERT_GE(writer_, 0);
  }
  void StopWriter() {
    if (writer_ <= 0) return;
    kill(writer_, SIGKILL);
    waitpid(writer_, nullptr, 0);
    writer_ = 0;
  }

  pid_t writer_ = 0;
  SystemClock real_clock_;
};

// The values seen of the amount field are all one state's, and every row was read.
void ExpectOneState(const std::vector<std::string>& amounts, const std::string& reader) {
  EXPECT_EQ(amounts.size(), static_cast<size_t>(kRows)) << reader;
  const std::set<std::string> seen(amounts.begin(), amounts.end());
  EXPECT_EQ(seen.size(), 1u) << reader << " read a mix of committed states";
  if (!seen.empty()) {
    EXPECT_TRUE(*seen.begin() == kOne || *seen.begin() == kTwo) << *seen.begin();
  }
}

TEST_F(TableConsistencyTest, EveryReaderSeesOneCommittedStateWhileAnotherProcessCommits) {
  StartWriter();
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    // The table screen reads in the background while the other readers of the process run.
    CdsTable screen;
    screen.SetFileName(kIn);
    screen.SetReadOnly(true);
    screen.SetLoadInBackground(true);
    ASSERT_TRUE(screen.Open());

    TableContent content;
    ASSERT_EQ(ReadTableFile(kIn, content), TableFileStatus::Ok);
    std::vector<std::string> amounts;
    std::vector<std::string_view> cells;
    for (const std::string& rec : content.records) {
      SplitCells(rec, 2, cells);
      amounts.emplace_back(cells[1]);
    }
    ExpectOneState(amounts, "the whole-file read");

    amounts.clear();
    TableScan scan;
    ASSERT_EQ(scan.Open(kIn), TableFileStatus::Ok);
    ASSERT_EQ(scan.Start({2}), TableFileStatus::Ok);
    while (scan.Next(cells)) amounts.emplace_back(cells[0]);
    EXPECT_EQ(scan.Status(), TableFileStatus::Ok);
    ExpectOneState(amounts, "a scan");

    ASSERT_TRUE(SortTable(CdsProc(), false));
    amounts.clear();
    for (const auto& row : ReadRows(kOut)) amounts.push_back(row[1]);
    ExpectOneState(amounts, "sorting");

    ASSERT_TRUE(SumTable(CdsProc()));
    const Rows sum = ReadRows(kOut);
    ASSERT_EQ(sum.size(), 1u);
    const std::string total = Trim(sum[0][1]);
    EXPECT_TRUE(total == "40000,00" || total == "80000,00") << "summing gave " << total;

    std::string message;
    EXPECT_TRUE(screen.FinishLoading(&message)) << message;
    amounts.clear();
    for (screen.First(); !screen.Eof(); screen.Next()) amounts.push_back(screen.AsString(2));
    ExpectOneState(amounts, "the background load");
  }
}

}  // namespace
}  // namespace zorw::sorttest
