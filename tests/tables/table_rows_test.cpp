// Saves that change a table file in place: which saves apply only their changes and which write the
// whole file, what a failed or killed change leaves, reading a few rows by their leading fields, the
// identification index, and the checks of damaged files on that path.
#include "tables/table_rows.h"

#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "common/copies.h"
#include "tables/table.h"
#include "tables/table_file.h"
#include "tables/table_record.h"
#include "tables_fixture.h"

namespace zorw::tabletest {
namespace {

using Rows_ = std::vector<std::vector<std::string>>;

// Runs SQL on a host file; the rows of a query as "a|b" texts (NULL as "-").
std::vector<std::string> Sql(const std::string& host, const std::string& sql) {
  sqlite3* db = nullptr;
  std::vector<std::string> out;
  EXPECT_EQ(sqlite3_open(host.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* s = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr), SQLITE_OK) << sql;
  while (s != nullptr && sqlite3_step(s) == SQLITE_ROW) {
    std::string row;
    for (int i = 0; i < sqlite3_column_count(s); ++i) {
      const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
      row += (i > 0 ? "|" : "") + std::string(t ? t : "-");
    }
    out.push_back(row);
  }
  sqlite3_finalize(s);
  sqlite3_close(db);
  return out;
}

ino_t Inode(const std::string& host) {
  struct stat st;
  return stat(host.c_str(), &st) == 0 ? st.st_ino : 0;
}

class TableRowsTest : public TablesTest {
 protected:
  const std::string path_ = "D:\\QZorW\\T.Cds";
  void WriteFive() {
    WriteTable(path_, {{"K", 3}, {"V", 10}}, {{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}, {"e", "5"}});
  }
  std::string HostFile() { return Host(path_); }
  bool JournalLeft() { return std::filesystem::exists(HostFile() + kJournalSuffix); }
};

// One edit session of a table opened for writing, what the file holds afterwards, whether the save
// kept the file (in place) and the stored keys.
struct SaveCase {
  const char* name;
  std::function<void(CdsTable&)> edit;
  Rows_ rows;
  bool in_place;
  std::vector<std::string> keys;
};

void Set(CdsTable& t, const std::string& k, const std::string& v) {
  t.SetString(1, k);
  t.SetString(2, v);
  t.Post();
}

class TableSaveTest : public TableRowsTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(TableSaveTest, SavesIntoTheOwnFileChangeOnlyWhatChangedWhileTheOrderAllows) {
  const SaveCase& c = GetParam();
  WriteFive();
  const ino_t before = Inode(HostFile());
  CdsTable t;
  t.SetFileName(path_);
  ASSERT_TRUE(t.Open());
  c.edit(t);
  ASSERT_TRUE(t.Close());
  EXPECT_EQ(Rows(path_), c.rows);
  EXPECT_EQ(Inode(HostFile()) == before, c.in_place);
  EXPECT_EQ(Sql(HostFile(), "SELECT rec FROM records ORDER BY rec"), c.keys);
  EXPECT_FALSE(JournalLeft());
  EXPECT_EQ(Sql(HostFile(), "PRAGMA integrity_check"), std::vector<std::string>{"ok"});
}

INSTANTIATE_TEST_SUITE_P(
    Edits, TableSaveTest,
    ::testing::Values(SaveCase{"EditInTheMiddle",
                               [](CdsTable& t) {
                                 t.SetRecNo(3);
                                 t.Edit();
                                 Set(t, "c", "x");
                               },
                               {{"a", "1"}, {"b", "2"}, {"c", "x"}, {"d", "4"}, {"e", "5"}},
                               true,
                               {"1", "2", "3", "4", "5"}},
                      SaveCase{"DeleteAndAppend",
                               [](CdsTable& t) {
                                 t.SetRecNo(2);
                                 t.Delete();
                                 t.Append();
                                 Set(t, "f", "6");
                               },
                               {{"a", "1"}, {"c", "3"}, {"d", "4"}, {"e", "5"}, {"f", "6"}},
                               true,
                               {"1", "3", "4", "5", "6"}},
                      // A record appended and saved, then edited and saved again, is rewritten where it went,
                      // not appended twice.
                      SaveCase{"SaveTwiceInOneSession",
                               [](CdsTable& t) {
                                 t.Append();
                                 Set(t, "f", "6");
                                 t.SetRecNo(1);
                                 t.Delete();
                                 ASSERT_TRUE(t.SaveToFile(t.FileName()));
                                 t.Last();
                                 t.Edit();
                                 Set(t, "f", "7");
                                 t.Append();
                                 Set(t, "g", "8");
                               },
                               {{"b", "2"}, {"c", "3"}, {"d", "4"}, {"e", "5"}, {"f", "7"}, {"g", "8"}},
                               true,
                               {"2", "3", "4", "5", "6", "7"}},
                      SaveCase{"EmptiedAndRefilled",
                               [](CdsTable& t) {
                                 t.EmptyDataSet();
                                 t.Append();
                                 Set(t, "z", "9");
                               },
                               {{"z", "9"}},
                               true,
                               {"1"}},
                      // A record inserted before stored ones cannot keep the order in place: the whole file.
                      SaveCase{"InsertBeforeStoredRecords",
                               [](CdsTable& t) {
                                 t.SetRecNo(2);
                                 t.Insert();
                                 Set(t, "n", "0");
                               },
                               {{"a", "1"}, {"n", "0"}, {"b", "2"}, {"c", "3"}, {"d", "4"}, {"e", "5"}},
                               false,
                               {"1", "2", "3", "4", "5", "6"}}),
    [](const ::testing::TestParamInfo<SaveCase>& info) { return std::string(info.param.name); });

// A table read without the lock may be stale when saved; a table whose file was replaced meanwhile
// is saved whole (its content wins, as before), never mixed into the other file.
TEST_F(TableRowsTest, AFileReplacedSinceLoadingIsWrittenWhole) {
  WriteFive();
  CdsTable t;
  t.SetFileName(path_);
  ASSERT_TRUE(t.Open());
  t.SetRecNo(1);
  t.Delete();
  // Another program puts a new file in place behind the lock (a restore by rename).
  WriteTable("D:\\QZorW\\Other.Cds", {{"K", 3}, {"V", 10}}, {{"q", "1"}});
  std::filesystem::rename(Host("D:\\QZorW\\Other.Cds"), HostFile());
  ASSERT_TRUE(t.Close());
  EXPECT_EQ(Rows(path_), (Rows_{{"b", "2"}, {"c", "3"}, {"d", "4"}, {"e", "5"}}));
}

TEST_F(TableRowsTest, AChangeThatFailsMidwayLeavesTheFileAsItWas) {
  WriteFive();
  TableRows file;
  ASSERT_EQ(file.Open(path_, true), TableFileStatus::Ok);
  TableChanges changes;
  changes.removed = {2, 99};  // key 99 is not in the file
  changes.appended.push_back(record::Empty(2));
  EXPECT_NE(file.Apply(changes), kErrNone);
  changes.removed = {2};
  changes.rewritten = {{3, record::Empty(2)}, {42, record::Empty(2)}};
  EXPECT_NE(file.Apply(changes), kErrNone);
  file.Close();
  EXPECT_EQ(Rows(path_), (Rows_{{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}, {"e", "5"}}));
  EXPECT_FALSE(JournalLeft());
}

// Numbering reads the highest number of a unit's documents between two bounds. Stored texts are UTF-8,
// whose order differs from that of the texts where two non-ASCII characters meet ("1é" is the higher
// text, "1Š" the higher stored value).
TEST_F(TableRowsTest, HighestValueBetweenBoundsInTheOrderOfTheTexts) {
  const std::string s_caron = Utf8ToCp1250("1Š").value(), e_acute = Utf8ToCp1250("1é").value();
  WriteTable(path_, {{"A", 2}, {"N", 5}},
             {{"01", "00007"},
              {"01", "90003"},
              {"01", "00012"},
              {"02", "00040"},
              {"01", ""},
              {"01", "90001"},
              {"03", s_caron},
              {"03", e_acute},
              {"03", "1z"}});
  TableRows file;
  ASSERT_EQ(file.Open(path_, true), TableFileStatus::Ok);
  ASSERT_EQ(file.EnsureLeadIndex(2), kErrNone);
  const struct {
    std::vector<std::string> lead;
    std::string above, below, highest;
  } cases[] = {{{"01"}, "00000", "90000", "00012"}, {{"01"}, "90000", "", "90003"},
               {{"02"}, "90000", "", "90000"},      {{"04"}, "00000", "90000", "00000"},
               {{"03"}, "00000", "90000", e_acute}, {{}, "00000", "90000", e_acute}};
  for (const auto& c : cases) {
    std::string highest = c.above;
    ASSERT_EQ(file.Highest(c.lead, 2, c.above, c.below, &highest), TableFileStatus::Ok);
    EXPECT_EQ(highest, c.highest) << c.above << " " << (c.lead.empty() ? "" : c.lead[0]);
  }
}

TEST_F(TableRowsTest, RowsAreFoundByTheirLeadingFieldsEmptyValuesIncluded) {
  const std::string zlut = Utf8ToCp1250("Žluť").value();
  WriteTable(path_, {{"A", 2}, {"B", 5}, {"C", 6}},
             {{"01", "", "x1"}, {"01", zlut, "x2"}, {"02", "", "x3"}, {"01", "", "x4"}, {"01", zlut, "x5"}});
  TableRows file;
  ASSERT_EQ(file.Open(path_, true), TableFileStatus::Ok);
  ASSERT_EQ(file.EnsureLeadIndex(2), kErrNone);
  const auto third = [](const std::vector<std::string>& records) {
    std::vector<std::string> cells;
    for (const std::string& rec : records) cells.emplace_back(record::Cell(rec, 3));
    return cells;
  };
  const struct {
    std::vector<std::string> lead;
    std::vector<std::string> found;
  } cases[] = {{{"01", ""}, {"x1", "x4"}},
               {{"01", zlut}, {"x2", "x5"}},
               {{"02"}, {"x3"}},
               {{"03"}, {}},
               {{}, {"x1", "x2", "x3", "x4", "x5"}}};
  for (const auto& c : cases) {
    std::vector<std::string> records;
    std::vector<int64_t> keys;
    ASSERT_EQ(file.Find(c.lead, &records, &keys), TableFileStatus::Ok);
    EXPECT_EQ(third(records), c.found) << c.lead.size();
    EXPECT_EQ(keys.size(), c.found.size());
  }
  std::string highest;
  ASSERT_EQ(file.Highest({"01"}, 2, "", "", &highest), TableFileStatus::Ok);
  EXPECT_EQ(highest, zlut);

  // Removing by leading fields keeps the index whole; a whole-file write leaves it out.
  TableChanges changes;
  changes.removed_where = {{"01", zlut}};
  ASSERT_EQ(file.Apply(changes), kErrNone);
  file.Close();
  EXPECT_EQ(Sql(HostFile(), "PRAGMA integrity_check"), std::vector<std::string>{"ok"});
  EXPECT_EQ(Sql(HostFile(), "SELECT name FROM sqlite_schema WHERE type = 'index' AND name = 'records_lead'"),
            std::vector<std::string>{"records_lead"});
  EXPECT_EQ(Rows(path_), (Rows_{{"01", "", "x1"}, {"02", "", "x3"}, {"01", "", "x4"}}));
  CdsTable t;
  t.SetFileName(path_);
  ASSERT_TRUE(t.Open());
  t.First();
  t.Insert();
  t.SetString(1, "00");
  t.Post();
  ASSERT_TRUE(t.Close());
  EXPECT_TRUE(Sql(HostFile(), "SELECT name FROM sqlite_schema WHERE name = 'records_lead'").empty());
  EXPECT_EQ(Rows(path_).size(), 4u);
}

TEST_F(TableRowsTest, DamagedFilesAreRefusedOnThisPathToo) {
  const struct {
    const char* name;
    const char* sql;
    TableFileStatus status;
  } cases[] = {
      {"records keyed otherwise", "ALTER TABLE records RENAME TO old; CREATE TABLE records(rec, f1, f2)",
       TableFileStatus::Damaged},
      {"a field without its column", "ALTER TABLE records DROP COLUMN f2", TableFileStatus::Damaged},
      {"another version", "UPDATE meta SET value = '2' WHERE key = 'version'", TableFileStatus::OtherVersion},
      {"not a table file", "DROP TABLE meta", TableFileStatus::NotATable},
  };
  for (const auto& c : cases) {
    WriteFive();
    ExecSql(HostFile(), c.sql);
    TableRows file;
    EXPECT_EQ(file.Open(path_, true), c.status) << c.name;
    EXPECT_FALSE(file.IsOpen()) << c.name;
  }
  Write(path_, std::string(4096, 'x'));
  TableRows file;
  EXPECT_EQ(file.Open(path_, false), TableFileStatus::NotATable);
}

// A writer killed inside its transaction, after some changed pages reached the file: the hot
// journal beside the file. Returns when the child is dead.
void KillInsideATransaction(const std::string& host) {
  int pipe_fd[2];
  ASSERT_EQ(pipe(pipe_fd), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(pipe_fd[0]);
    sqlite3* db = nullptr;
    if (sqlite3_open(host.c_str(), &db) != SQLITE_OK) _exit(2);
    // A tiny page cache spills the changed pages into the file before the commit.
    sqlite3_exec(db, "PRAGMA cache_size = 2; BEGIN; UPDATE records SET f2 = 'torn' || rec", nullptr, nullptr,
                 nullptr);
    const char done = 1;
    if (write(pipe_fd[1], &done, 1) != 1) _exit(3);
    pause();
    _exit(4);
  }
  close(pipe_fd[1]);
  char buf;
  ASSERT_EQ(read(pipe_fd[0], &buf, 1), 1);
  close(pipe_fd[0]);
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
}

// What comes first after a killed in-place save: the old table is read, kept or replaced whole, never
// a mix of the killed change and the old rows.
TEST_F(TableRowsTest, AKilledChangeIsRolledBackBeforeAnythingUsesTheFile) {
  std::vector<std::vector<std::string>> rows;
  for (int i = 0; i < 3000; ++i) rows.push_back({std::to_string(i), "v" + std::to_string(i)});
  const struct {
    const char* name;
    std::function<void()> next;
    size_t rows;
  } cases[] = {
      {"read whole",
       [&] {
         TableContent content;
         ASSERT_EQ(ReadTableFile(path_, content), TableFileStatus::Ok);
       },
       3000},
      {"a few rows read",
       [&] {
         TableRows file;
         ASSERT_EQ(file.Open(path_, false), TableFileStatus::Ok);
         std::vector<std::string> found;
         ASSERT_EQ(file.Find({"7"}, &found), TableFileStatus::Ok);
         ASSERT_EQ(found.size(), 1u);
         EXPECT_EQ(record::Cell(found[0], 2), "v7");
       },
       3000},
      {"replaced by a whole-file save",
       [&] {
         WriteTable(path_, {{"K", 5}, {"V", 10}}, {{"n", "new"}});
       },
       1},
      {"replaced by a copy",
       [&] {
         WriteTable("D:\\QZorW\\Src.Cds", {{"K", 5}, {"V", 10}}, {{"c", "copied"}});
         ASSERT_EQ(CopyOneFile("D:\\QZorW\\Src.Cds", path_, false), kCopyOk);
       },
       1},
  };
  for (const auto& c : cases) {
    WriteTable(path_, {{"K", 5}, {"V", 10}}, rows);
    KillInsideATransaction(HostFile());
    ASSERT_TRUE(JournalLeft()) << c.name;
    c.next();
    EXPECT_FALSE(JournalLeft()) << c.name;
    const Rows_ now = Rows(path_);
    ASSERT_EQ(now.size(), c.rows) << c.name;
    for (const auto& row : now) EXPECT_EQ(row[1].find("torn"), std::string::npos) << c.name;
    EXPECT_EQ(Sql(HostFile(), "PRAGMA integrity_check"), std::vector<std::string>{"ok"}) << c.name;
  }
}

// A trigger or a view another tool put into a table file never runs: a save in place keeps every row.
TEST_F(TableRowsTest, TriggersAndViewsAddedByAnotherToolNeverRun) {
  for (const bool through_table : {false, true}) {
    WriteFive();
    ExecSql(HostFile(),
            "CREATE TRIGGER wipe AFTER INSERT ON records BEGIN DELETE FROM records; END;"
            "CREATE TRIGGER wipe_upd AFTER UPDATE ON records BEGIN DELETE FROM records; END;"
            "CREATE VIEW v AS SELECT * FROM records");
    if (through_table) {
      CdsTable t;
      t.SetFileName(path_);
      ASSERT_TRUE(t.Open());
      t.SetRecNo(2);
      t.Edit();
      Set(t, "b", "22");
      t.Append();
      Set(t, "f", "6");
      ASSERT_TRUE(t.Close());
    } else {
      TableRows file;
      ASSERT_EQ(file.Open(path_, true), TableFileStatus::Ok);
      TableChanges changes;
      changes.appended.push_back(record::Empty(2));
      changes.rewritten = {{1, record::Empty(2)}};
      ASSERT_EQ(file.Apply(changes), kErrNone);
    }
    EXPECT_EQ(Sql(HostFile(), "SELECT count(*) FROM records"), std::vector<std::string>{"6"})
        << (through_table ? "a table saved" : "rows applied");
  }
}

// A table file another tool switched to a write-ahead log is read through SQLite with every committed
// row, whether or not the log was checkpointed, and a save in place switches it back to a rollback
// journal first (a checkpoint), leaving no log beside it.
TEST_F(TableRowsTest, AFileInWriteAheadLogFormIsReadWholeAndSavedBackInRollbackForm) {
  for (const bool checkpointed : {false, true}) {
    SCOPED_TRACE(checkpointed ? "checkpointed" : "frames in the log");
    WriteFive();
    // A connection that stays open keeps the log from being checkpointed away at its close.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(HostFile().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(other,
                     "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;"
                     "INSERT INTO records VALUES(6, 'f', '6'); UPDATE records SET f2 = 'w' WHERE rec = 1",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);
    if (checkpointed) {
      ASSERT_EQ(sqlite3_exec(other, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    const Rows_ expected = {{"a", "w"}, {"b", "2"}, {"c", "3"}, {"d", "4"}, {"e", "5"}, {"f", "6"}};
    for (const bool pages : {true, false}) {
      ReadRecordsFromPages() = pages;
      TableContent content;
      ASSERT_EQ(ReadTableFile(path_, content), TableFileStatus::Ok);
      ASSERT_EQ(content.records.size(), 6u);
      EXPECT_EQ(record::Cell(content.records[0], 2), "w");
      EXPECT_EQ(Rows(path_), expected);
    }
    ReadRecordsFromPages() = true;
    // While another connection has the log open, a save in place is refused as the file being in use.
    {
      TableRows file;
      int error = 0;
      EXPECT_EQ(file.Open(path_, true, &error), TableFileStatus::ReadError);
      EXPECT_EQ(error, kErrSharingViolation);
    }
    sqlite3_close(other);
    CdsTable t;
    t.SetFileName(path_);
    ASSERT_TRUE(t.Open());
    t.Append();
    Set(t, "g", "7");
    ASSERT_TRUE(t.Close());
    EXPECT_FALSE(std::filesystem::exists(HostFile() + "-wal"));
    EXPECT_EQ(Sql(HostFile(), "PRAGMA journal_mode"), std::vector<std::string>{"delete"});
    Rows_ now = expected;
    now.push_back({"g", "7"});
    EXPECT_EQ(Rows(path_), now);
  }
}

TEST_F(TableRowsTest, StampsTellAFileChangedInPlaceOrReplaced) {
  WriteFive();
  const TableFileStamp first = StampOf(path_);
  ASSERT_TRUE(first.Valid());
  EXPECT_EQ(TableFileStamp::FromText(first.Text()), first);
  EXPECT_FALSE(TableFileStamp::FromText("").Valid());
  EXPECT_FALSE(TableFileStamp::FromText("1 2 3").Valid());
  TableRows file;
  ASSERT_EQ(file.Open(path_, true), TableFileStatus::Ok);
  TableChanges changes;
  changes.removed = {1};
  ASSERT_EQ(file.Apply(changes), kErrNone);
  file.Close();
  const TableFileStamp second = StampOf(path_);
  EXPECT_FALSE(second == first);
  WriteFive();
  EXPECT_FALSE(StampOf(path_) == second);
  EXPECT_FALSE(StampOf("D:\\QZorW\\Missing.Cds").Valid());
}

}  // namespace
}  // namespace zorw::tabletest
