// Reading a table file record by record in chosen fields: the values equal those of the whole read,
// the schema and the chosen values are checked as the whole read checks them, the count is exact, and
// a scan reads one version of the file while changes in place wait for it.
#include "tables/table_scan.h"

#include <sqlite3.h>

#include <vector>

#include "tables/table.h"
#include "tables/table_file.h"
#include "tables/table_record.h"
#include "tables/table_rows.h"
#include "tables_fixture.h"

namespace zorw::tabletest {
namespace {

class TableScanTest : public TablesTest {
 protected:
  // Three records of every kind; the second all empty, the third with Windows-1250 text.
  void WriteKinds(const std::string& path) {
    CdsTable t;
    t.AddFieldDef("Kod", FieldKind::Text, 4);
    t.AddFieldDef("Pozn", FieldKind::Memo, 20);
    t.AddFieldDef("Cena", FieldKind::Real, 0);
    t.AddFieldDef("Pocet", FieldKind::Integer, 0);
    t.AddFieldDef("Ano", FieldKind::Boolean, 0);
    t.AddFieldDef("Datum", FieldKind::Date, 0);
    t.SetFileName(path);
    ASSERT_TRUE(t.CreateDataSet());
    const std::vector<std::vector<std::string>> rows = {
        {"A1", "memo text", "-0.25", "42", "1", "29.02.2024"},
        {},
        {Utf8ToCp1250("Žluť").value(), Utf8ToCp1250("čárka ě").value(), "1e10", "-7", "0", "01.01.1999"}};
    for (const auto& row : rows) {
      t.Append();
      for (size_t i = 0; i < row.size(); ++i) ASSERT_TRUE(t.SetString(static_cast<int>(i + 1), row[i]));
      t.Post();
    }
    ASSERT_TRUE(t.Close());
  }
};

TEST_F(TableScanTest, ChosenFieldsEqualTheWholeReadInAnyOrder) {
  WriteKinds("D:\\QZorW\\Kinds.Cds");
  TableContent whole;
  ASSERT_EQ(ReadTableFile("D:\\QZorW\\Kinds.Cds", whole), TableFileStatus::Ok);
  for (const std::vector<int>& chosen :
       std::vector<std::vector<int>>{{1, 2, 3, 4, 5, 6}, {6, 1}, {3}, {2, 2}}) {
    TableScan scan;
    ASSERT_EQ(scan.Open("D:\\QZorW\\Kinds.Cds"), TableFileStatus::Ok);
    EXPECT_EQ(scan.Fields().size(), whole.fields.size());
    TableFileStatus status;
    EXPECT_EQ(scan.RecordCount(&status), 3u);
    EXPECT_EQ(status, TableFileStatus::Ok);
    ASSERT_EQ(scan.Start(chosen), TableFileStatus::Ok);
    std::vector<std::string_view> cells;
    size_t r = 0;
    while (scan.Next(cells)) {
      ASSERT_LT(r, whole.records.size());
      ASSERT_EQ(cells.size(), chosen.size());
      for (size_t k = 0; k < chosen.size(); ++k)
        EXPECT_EQ(cells[k], record::Cell(whole.records[r], chosen[k]))
            << "record " << r << " field " << chosen[k];
      ++r;
    }
    EXPECT_EQ(r, 3u);
    EXPECT_EQ(scan.Status(), TableFileStatus::Ok);
  }
}

// A damaged value stops the scan when its field is chosen and goes unnoticed when it is not; a field
// the table does not have is refused.
TEST_F(TableScanTest, DamagedValuesCountOnlyInChosenFields) {
  WriteKinds("D:\\QZorW\\Bad.Cds");
  ExecSql(Host("D:\\QZorW\\Bad.Cds"), "UPDATE records SET f4 = 'abc' WHERE rec = 2");
  struct Case {
    std::vector<int> chosen;
    TableFileStatus start, end;
    size_t records;
  } cases[] = {
      {{1, 4}, TableFileStatus::Ok, TableFileStatus::Damaged, 1},
      {{1, 3}, TableFileStatus::Ok, TableFileStatus::Ok, 3},
      {{7}, TableFileStatus::Damaged, TableFileStatus::Damaged, 0},
      {{0}, TableFileStatus::Damaged, TableFileStatus::Damaged, 0},
  };
  for (const Case& c : cases) {
    TableScan scan;
    ASSERT_EQ(scan.Open("D:\\QZorW\\Bad.Cds"), TableFileStatus::Ok);
    EXPECT_EQ(scan.Start(c.chosen), c.start) << c.chosen[0];
    std::vector<std::string_view> cells;
    size_t r = 0;
    while (scan.Next(cells)) ++r;
    EXPECT_EQ(r, c.records) << c.chosen[0];
    EXPECT_EQ(scan.Status(), c.end) << c.chosen[0];
  }
}

TEST_F(TableScanTest, FilesThatAreNoTablesAreRefusedAtOpen) {
  Write("D:\\QZorW\\Text.Cds", "Rad Nazev\r\n");
  ExecSql(Host("D:\\QZorW\\Foreign.Cds"), "CREATE TABLE t(a); INSERT INTO t VALUES (1)");
  TableScan scan;
  EXPECT_EQ(scan.Open("D:\\QZorW\\Missing.Cds"), TableFileStatus::NotFound);
  EXPECT_EQ(scan.Open("D:\\QZorW\\Text.Cds"), TableFileStatus::NotATable);
  EXPECT_EQ(scan.Open("D:\\QZorW\\Foreign.Cds"), TableFileStatus::NotATable);
  std::vector<std::string_view> cells;
  EXPECT_NE(scan.Start({1}), TableFileStatus::Ok);
  EXPECT_FALSE(scan.Next(cells));
}

// An open scan holds its version: a change in place cannot commit under it (the file stays as it
// was), two scans opened meanwhile read the same version, and once the scans end the change goes in.
TEST_F(TableScanTest, AnOpenScanKeepsItsVersionAndChangesInPlaceWaitForIt) {
  const std::string path = "D:\\QZorW\\Kinds.Cds";
  WriteKinds(path);
  TableContent whole;
  ASSERT_EQ(ReadTableFile(path, whole), TableFileStatus::Ok);
  TableChanges change;
  change.rewritten.emplace_back(1, whole.records[2]);
  {
    TableScan first, second;
    ASSERT_EQ(first.Open(path), TableFileStatus::Ok);
    ASSERT_EQ(second.Open(path), TableFileStatus::Ok);
    EXPECT_TRUE(first.SameFileAs(second));
    TableRows rows;
    ASSERT_EQ(rows.Open(path, true), TableFileStatus::Ok);
    EXPECT_NE(rows.Apply(change), 0);
    rows.Close();
    ASSERT_EQ(first.Start({1, 2, 3, 4, 5, 6}), TableFileStatus::Ok);
    std::vector<std::string_view> cells;
    std::vector<int64_t> keys;
    for (size_t r = 0; first.Next(cells); ++r) {
      ASSERT_LT(r, whole.records.size());
      keys.push_back(first.Key());
      for (size_t k = 0; k < cells.size(); ++k)
        EXPECT_EQ(cells[k], record::Cell(whole.records[r], static_cast<int>(k) + 1));
    }
    EXPECT_EQ(keys, (std::vector<int64_t>{1, 2, 3}));
  }
  TableRows rows;
  ASSERT_EQ(rows.Open(path, true), TableFileStatus::Ok);
  EXPECT_EQ(rows.Apply(change), 0);
  rows.Close();
  TableScan after;
  ASSERT_EQ(after.Open(path), TableFileStatus::Ok);
  ASSERT_EQ(after.Start({1}), TableFileStatus::Ok);
  std::vector<std::string_view> cells;
  ASSERT_TRUE(after.Next(cells));
  EXPECT_EQ(cells[0], record::Cell(whole.records[2], 1));  // the third record's values now first
}

}  // namespace
}  // namespace zorw::tabletest
