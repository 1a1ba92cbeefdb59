// Records read straight from the pages of a table file must be exactly what SQLite's statements read:
// the same records, numbers and values of every stored type, over every part of a table a scan asks
// for, and the same refusal of a damaged file.
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "tables/record_pages.h"
#include "tables/table_file.h"
#include "tables/table_record.h"
#include "tables/table_rows.h"
#include "tables/table_scan.h"
#include "tables_fixture.h"

namespace zorw::tabletest {
namespace {

// What one way of reading gave: the status and every record number and value.
struct Reading {
  TableFileStatus status = TableFileStatus::Ok;
  std::vector<int64_t> keys;
  std::vector<std::string> values;
  bool operator==(const Reading&) const = default;
};

void PrintTo(const Reading& r, std::ostream* os) {
  *os << "status " << static_cast<int>(r.status) << ", " << r.keys.size() << " records";
}

class PageReadTest : public TablesTest {
 protected:
  void TearDown() override {
    ReadRecordsFromPages() = true;
    TablesTest::TearDown();
  }

  Reading Whole(const std::string& path, bool pages) {
    ReadRecordsFromPages() = pages;
    TableContent content;
    Reading r;
    r.status = ReadTableFile(path, content);
    r.keys = content.keys;
    r.values = content.records;
    return r;
  }

  Reading Scan(const std::string& path, bool pages, const std::vector<int>& fields, int64_t after,
               int64_t upto) {
    ReadRecordsFromPages() = pages;
    TableScan scan;
    Reading r;
    if ((r.status = scan.Open(path)) != TableFileStatus::Ok) return r;
    if ((r.status = scan.Start(fields, after, upto)) != TableFileStatus::Ok) return r;
    std::vector<std::string_view> cells;
    while (scan.Next(cells)) {
      r.keys.push_back(scan.Key());
      for (std::string_view c : cells) r.values.emplace_back(c);
    }
    r.status = scan.Status();
    return r;
  }

  // A table file made by SQL alone in pages of `page_size`: the fields (name, kind, size) and SQL
  // that fills its records table.
  void MakeTable(const std::string& path, int page_size,
                 const std::vector<std::tuple<std::string, std::string, int>>& fields,
                 const std::string& fill) {
    std::string sql = "PRAGMA page_size=" + std::to_string(page_size) +
                      "; CREATE TABLE meta(key TEXT PRIMARY KEY, value TEXT);"
                      " INSERT INTO meta VALUES('format', 'zorw-table'), ('version', '1'), ('index', '');"
                      " CREATE TABLE fields(pos INTEGER PRIMARY KEY, name TEXT NOT NULL, kind TEXT NOT NULL,"
                      " size INTEGER NOT NULL, required INTEGER NOT NULL DEFAULT 0);";
    std::string records = "CREATE TABLE records(rec INTEGER PRIMARY KEY";
    for (size_t i = 0; i < fields.size(); ++i) {
      const auto& [name, kind, size] = fields[i];
      sql += " INSERT INTO fields VALUES(" + std::to_string(i + 1) + ", '" + name + "', '" + kind + "', " +
             std::to_string(size) + ", 0);";
      records += ", f" + std::to_string(i + 1);
    }
    ExecSql(Host(path), sql + records + "); " + fill);
  }

  // Where the records table's root page's first cell lies in the file, and the child page it names.
  struct FirstCell {
    int64_t at = 0;
    uint32_t root = 0, child = 0;
  };
  FirstCell RootFirstCell(const std::string& path, int page_size) {
    FirstCell cell;
    const std::vector<std::string> root =
        QueryRows(Host(path), "SELECT rootpage FROM sqlite_schema WHERE name = 'records'");
    if (root.size() != 1) return cell;
    cell.root = static_cast<uint32_t>(std::stoul(root[0]));
    std::ifstream in(Host(path), std::ios::binary);
    std::vector<unsigned char> page(static_cast<size_t>(page_size));
    in.seekg(static_cast<std::streamoff>(cell.root - 1) * page_size);
    in.read(reinterpret_cast<char*>(page.data()), page_size);
    if (page[0] != 0x05) return cell;  // not an interior page: no child
    const size_t offset = static_cast<size_t>(page[12]) << 8 | page[13];
    cell.at = static_cast<int64_t>(cell.root - 1) * page_size + static_cast<int64_t>(offset);
    cell.child = static_cast<uint32_t>(page[offset]) << 24 | static_cast<uint32_t>(page[offset + 1]) << 16 |
                 static_cast<uint32_t>(page[offset + 2]) << 8 | page[offset + 3];
    return cell;
  }

  void Overwrite(const std::string& path, int64_t offset, const std::string& bytes) {
    std::fstream f(Host(path), std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(offset);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

  // Both ways of reading give the same, whole and in every part a scan may ask for.
  void ExpectSameBothWays(const std::string& path, size_t fields) {
    const Reading whole = Whole(path, true);
    EXPECT_EQ(whole, Whole(path, false));
    ASSERT_EQ(whole.status, TableFileStatus::Ok);
    ASSERT_FALSE(whole.keys.empty());
    const int64_t mid = whole.keys[whole.keys.size() / 2], last = whole.keys.back();
    const int n = static_cast<int>(fields);
    const std::vector<std::vector<int>> chosen = {{n, 1, 3}, {2}};
    const std::pair<int64_t, int64_t> parts[] = {
        {INT64_MIN, INT64_MAX}, {mid, INT64_MAX}, {INT64_MIN, mid}, {999, 1301}, {last, INT64_MAX}, {-5, 0}};
    for (const std::vector<int>& c : chosen) {
      for (const auto& [after, upto] : parts) {
        SCOPED_TRACE("fields from " + std::to_string(c[0]) + ", records after " + std::to_string(after) +
                     " up to " + std::to_string(upto));
        const Reading read = Scan(path, true, c, after, upto);
        EXPECT_EQ(read, Scan(path, false, c, after, upto));
        EXPECT_EQ(read.status, TableFileStatus::Ok);
      }
    }
  }
};

// Every serial type SQLite stores in every kind of field, a number in a text field, texts cut to
// their field, memos on chains of overflow pages, a tree of several levels with gaps and free pages
// left by deletes, and old records shorter than a column added later.
const char kFill[] =
    "WITH RECURSIVE n(r) AS (SELECT 1 UNION ALL SELECT r + 1 FROM n WHERE r < 3000)"
    " INSERT INTO records SELECT r,"
    " CASE r % 7 WHEN 0 THEN NULL WHEN 1 THEN r WHEN 2 THEN r * 0.5 WHEN 3 THEN 'Žluťoučký kůň'"
    "   WHEN 4 THEN 1e20 ELSE 'K' || r END,"
    " CASE WHEN r % 97 = 0 THEN substr(replace(hex(zeroblob(4000)), '0', 'm'), 1, 2000 + r)"
    "   ELSE substr('abcdefghij', 1, r % 10) END,"
    " CASE r % 6 WHEN 0 THEN NULL WHEN 1 THEN r WHEN 2 THEN r / 8.0 WHEN 3 THEN -0.0 WHEN 4 THEN 1e300"
    "   ELSE -2.5 END,"
    " CASE r % 5 WHEN 0 THEN NULL WHEN 1 THEN r * 1000 WHEN 2 THEN -r WHEN 3 THEN 2147483647 ELSE 0 END,"
    " r % 2,"
    " CASE WHEN r % 13 = 0 THEN NULL ELSE printf('2024-%02d-%02d', 1 + r % 12, 1 + r % 28) END"
    " FROM n;"
    " DELETE FROM records WHERE rec % 10 = 3 OR rec BETWEEN 1000 AND 1300;"
    " ALTER TABLE records ADD COLUMN f7;"
    " INSERT INTO fields VALUES(7, 'Navic', 'text', 5, 0);"
    " INSERT INTO records VALUES(1000000000000, 'posledni', NULL, 1.5, 7, 1, '2025-01-31', 'dlouhy text');"
    " UPDATE records SET f7 = 'x' || rec WHERE rec % 11 = 0;";

const std::vector<std::tuple<std::string, std::string, int>> kKinds = {
    {"Kod", "text", 12},     {"Pozn", "memo", 0},   {"Cena", "real", 0},
    {"Pocet", "integer", 0}, {"Ano", "boolean", 0}, {"Datum", "date", 0}};

TEST_F(PageReadTest, EveryStoredValueReadsAsSqliteReadsIt) {
  for (int page_size : {512, 4096, 65536}) {
    SCOPED_TRACE("pages of " + std::to_string(page_size));
    const std::string path = "D:\\QZorW\\Pages" + std::to_string(page_size) + ".Cds";
    MakeTable(path, page_size, kKinds, kFill);
    ASSERT_EQ(QueryRows(Host(path), "SELECT sql FROM sqlite_schema WHERE name = 'records'"),
              std::vector<std::string>{
                  "CREATE TABLE records(rec INTEGER PRIMARY KEY, f1, f2, f3, f4, f5, f6, f7)"});
    ExpectSameBothWays(path, 7);
  }
  // A records table declared otherwise is read through SQLite, which applies its declared types.
  MakeTable("D:\\QZorW\\Typed.Cds", 1024, {{"Kod", "text", 8}}, "");
  ExecSql(Host("D:\\QZorW\\Typed.Cds"),
          "DROP TABLE records; CREATE TABLE records(rec INTEGER PRIMARY KEY, f1 TEXT);"
          " INSERT INTO records VALUES(1, 12), (2, 'a'), (3, 2.5)");
  const Reading typed = Whole("D:\\QZorW\\Typed.Cds", true);
  EXPECT_EQ(typed, Whole("D:\\QZorW\\Typed.Cds", false));
  EXPECT_EQ(typed.values, (std::vector<std::string>{"\x02"
                                                    "12",
                                                    "\x01"
                                                    "a",
                                                    "\x03"
                                                    "2.5"}));
}

// Tables the system writes itself: whole as pages, then changed in place (rows removed and added).
TEST_F(PageReadTest, TablesWrittenAsPagesAndChangedInPlaceReadTheSame) {
  const size_t saved_from = RecordPagesFrom();
  RecordPagesFrom() = 1;
  const std::vector<FieldDef> fields = {
      {"Kod", FieldKind::Text, 6}, {"Mnoz", FieldKind::Real, 0}, {"Pozn", FieldKind::Memo, 0}};
  std::vector<std::string> records;
  for (size_t r = 0; r < 25000; ++r) {
    std::string rec;
    record::AppendCell(rec, std::to_string(r % 400));
    record::AppendCell(rec, record::EncodeReal(static_cast<double>(r) / 4));
    record::AppendCell(rec, r % 1000 == 0 ? std::string(70000, 'p') : std::string(r % 30, 'q'));
    records.push_back(rec);
  }
  const CellSource source = [&](size_t r, std::vector<std::string_view>& cells) {
    SplitCells(records[r], 3, cells);
  };
  const int written = WriteTableCells("D:\\QZorW\\Written.Cds", fields, "Kod", records.size(), source, false);
  RecordPagesFrom() = saved_from;
  ASSERT_EQ(written, kErrNone);
  ExpectSameBothWays("D:\\QZorW\\Written.Cds", 3);

  TableRows rows;
  ASSERT_EQ(rows.Open("D:\\QZorW\\Written.Cds", true), TableFileStatus::Ok);
  TableChanges changes;
  changes.removed_where.push_back({"7"});
  for (int i = 0; i < 50; ++i) changes.appended.push_back(records[static_cast<size_t>(i) * 13]);
  ASSERT_EQ(rows.Apply(changes), kErrNone);
  rows.Close();
  ExpectSameBothWays("D:\\QZorW\\Written.Cds", 3);
  EXPECT_EQ(Whole("D:\\QZorW\\Written.Cds", true).keys.size(), 25000u - 63u + 50u);
}

// A damaged tree is refused as SQLite refuses it, never read past: a page of zeros where a page of
// the tree should be, and a child that leads back to its parent.
TEST_F(PageReadTest, ADamagedTreeIsRefusedBothWays) {
  for (const char* damage : {"zeros", "loop"}) {
    SCOPED_TRACE(damage);
    const std::string path = std::string("D:\\QZorW\\") + damage + ".Cds";
    MakeTable(path, 512, kKinds, kFill);
    const FirstCell cell = RootFirstCell(path, 512);
    ASSERT_NE(cell.child, 0u);
    if (std::string(damage) == "zeros") {
      Overwrite(path, static_cast<int64_t>(cell.child - 1) * 512, std::string(512, '\0'));
    } else {
      const uint32_t root = cell.root;
      const std::string back = {static_cast<char>(root >> 24), static_cast<char>(root >> 16),
                                static_cast<char>(root >> 8), static_cast<char>(root)};
      Overwrite(path, cell.at, back);
    }
    const Reading pages = Whole(path, true);
    EXPECT_EQ(pages.status, TableFileStatus::Damaged);
    EXPECT_EQ(Whole(path, false).status, TableFileStatus::Damaged);
    EXPECT_EQ(Scan(path, true, {1}, INT64_MIN, INT64_MAX).status, TableFileStatus::Damaged);
  }
}

}  // namespace
}  // namespace zorw::tabletest
