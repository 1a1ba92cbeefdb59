// A table opened with its records read in the background: it counts and shows every record from the
// start, edits and saves lose nothing (and go in place, the keys of the records read later known), closing
// early writes nothing, and a read that fails after the first records leaves a read-only table that is never
// saved over the file.
#include <sqlite3.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "common/messages.h"
#include "tables/table.h"
#include "tables_fixture.h"

namespace zorw::tabletest {
namespace {

constexpr int kRecords = 5000;  // well past the records read before Open returns

class TableBackgroundTest : public TablesTest {
 protected:
  void SetUp() override {
    TablesTest::SetUp();
    std::vector<std::vector<std::string>> rows;
    for (int i = 1; i <= kRecords; ++i) rows.push_back({IntTextZ(i, 5), "row " + std::to_string(i)});
    WriteTable(kPath, {{"Cislo", 5}, {"Text", 20}}, rows);
    whole_ = Rows(kPath);
    ASSERT_EQ(whole_.size(), static_cast<size_t>(kRecords));
  }

  void OpenInBackground(CdsTable& t, bool read_only) {
    t.SetFileName(kPath);
    t.SetReadOnly(read_only);
    t.SetLoadInBackground(true);
    ASSERT_TRUE(t.Open());
  }

  // Replaces a value of record `rec` by one its field kind cannot hold.
  void Damage(int rec) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(Host(kPath).c_str(), &db), SQLITE_OK);
    const std::string sql = "UPDATE records SET f1 = x'00' WHERE rec = " + std::to_string(rec);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
  }

  const std::string kPath = "D:\\QZorW\\Big.Cds";
  std::vector<std::vector<std::string>> whole_;
};

TEST_F(TableBackgroundTest, EveryRecordIsCountedAndReachableFromTheStart) {
  CdsTable t;
  OpenInBackground(t, true);
  EXPECT_EQ(t.RecordCount(), kRecords);
  EXPECT_EQ(t.AsStringAt(kRecords, 2), "row 5000");  // waits for the rest when needed
  std::vector<std::vector<std::string>> seen;
  for (t.First(); !t.Eof(); t.Next()) seen.push_back({t.AsString(1), t.AsString(2)});
  EXPECT_EQ(seen, whole_);
  t.SetRecNo(4321);
  EXPECT_EQ(t.AsString(1), "04321");
  EXPECT_TRUE(t.FinishLoading());
  EXPECT_FALSE(t.Loading());
  EXPECT_TRUE(t.Close());
}

TEST_F(TableBackgroundTest, EditsAndSavesKeepEveryRecord) {
  {
    CdsTable t;
    OpenInBackground(t, false);
    t.SetRecNo(2);
    t.Edit();
    ASSERT_TRUE(t.SetString(2, "changed"));
    t.Post();
    t.Last();
    t.Append();
    ASSERT_TRUE(t.SetString(1, "99999"));
    t.Post();
    ASSERT_TRUE(t.Close());
  }
  std::vector<std::vector<std::string>> expected = whole_;
  expected[1][1] = "changed";
  expected.push_back({"99999", ""});
  EXPECT_EQ(Rows(kPath), expected);
}

TEST_F(TableBackgroundTest, ClosingBeforeTheRestIsReadWritesNothing) {
  const std::string before = Read(kPath);
  for (const bool read_only : {true, false}) {
    CdsTable t;
    OpenInBackground(t, read_only);
    EXPECT_EQ(t.AsString(1), "00001");
    EXPECT_TRUE(t.Close());
    EXPECT_FALSE(t.Active());
    EXPECT_EQ(Read(kPath), before);
  }
}

// A value damaged past the first records: the table opens, the failure is told once the rest is
// read, and neither closing after an edit nor saving elsewhere writes the part that was read.
TEST_F(TableBackgroundTest, AReadThatFailsLaterLeavesTheFileAlone) {
  Damage(4000);
  const std::string before = Read(kPath);
  CdsTable t;
  OpenInBackground(t, false);
  EXPECT_EQ(t.AsString(1), "00001");
  std::string message;
  EXPECT_FALSE(t.FinishLoading(&message));
  EXPECT_NE(message.find("je poskozen"), std::string::npos) << message;
  EXPECT_TRUE(t.ReadOnly());
  EXPECT_EQ(t.RecordCount(), 3999);
  t.First();
  t.Edit();
  ASSERT_TRUE(t.SetString(2, "lost?"));
  t.Post();
  port_.Clear();
  EXPECT_FALSE(t.SaveToFile("D:\\QZorW\\Copy.Cds"));
  EXPECT_TRUE(port_.Saw("je poskozen"));
  EXPECT_FALSE(FileExistsQuiet("D:\\QZorW\\Copy.Cds"));
  t.Close();
  EXPECT_EQ(Read(kPath), before);
  EXPECT_FALSE(t.ReadOnly());  // a failed read is forgotten with the table
}

// The records read in the background come with their stored keys: a few changes on both sides of
// the first records are saved into the file itself, and only they change.
TEST_F(TableBackgroundTest, ASaveAfterTheBackgroundReadChangesOnlyWhatChanged) {
  struct stat before;
  ASSERT_EQ(stat(Host(kPath).c_str(), &before), 0);
  {
    CdsTable t;
    OpenInBackground(t, false);
    for (const int rec : {2, 4800}) {
      t.SetRecNo(rec);
      t.Edit();
      ASSERT_TRUE(t.SetString(2, "changed " + std::to_string(rec)));
      t.Post();
    }
    t.SetRecNo(4500);
    t.Delete();
    t.Last();
    t.Append();
    ASSERT_TRUE(t.SetString(1, "99999"));
    t.Post();
    ASSERT_TRUE(t.Close());
  }
  std::vector<std::vector<std::string>> expected = whole_;
  expected[1][1] = "changed 2";
  expected[4799][1] = "changed 4800";
  expected.erase(expected.begin() + 4499);
  expected.push_back({"99999", ""});
  EXPECT_EQ(Rows(kPath), expected);
  struct stat after;
  ASSERT_EQ(stat(Host(kPath).c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);  // changed in place, not written anew
  // 4,999 kept and the appended one under 5,001.
  EXPECT_EQ(QueryRows(Host(kPath), "SELECT count(*), max(rec), sum(rec = 4500) FROM records"),
            std::vector<std::string>{std::to_string(kRecords) + "|" + std::to_string(kRecords + 1) + "|0"});
}

// The eager open refuses the same file whole, as before.
TEST_F(TableBackgroundTest, TheWholeReadStillRefusesADamagedFile) {
  Damage(4000);
  CdsTable t;
  t.SetFileName(kPath);
  t.SetReadOnly(true);
  EXPECT_FALSE(t.Open());
  EXPECT_TRUE(port_.Saw("je poskozen"));
}

}  // namespace
}  // namespace zorw::tabletest
