// Records read straight from the pages of a table file must be exactly what SQLite's statements read:
// the same records, numbers and values of every stored type, over every part of a table a scan asks
// for, and the same refusal of a damaged file.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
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

  // The record count a scan gives before reading the records: its status and the count.
  std::pair<TableFileStatus, size_t> Count(const std::string& path, bool pages) {
    ReadRecordsFromPages() = pages;
    TableScan scan;
    TableFileStatus status = scan.Open(path);
    size_t count = 0;
    if (status == TableFileStatus::Ok) count = scan.RecordCount(&status);
    return {status, count};
  }

  // A table file made by SQL alone in pages of `page_size`: the fields (name, kind, size) and SQL
  // that fills its records table; `before` runs first (file settings such as auto_vacuum), and each
  // page keeps `reserved` bytes at its end.
  void MakeTable(const std::string& path, int page_size,
                 const std::vector<std::tuple<std::string, std::string, int>>& fields,
                 const std::string& fill, const std::string& before = "", int reserved = 0) {
    std::string sql = before + "PRAGMA page_size=" + std::to_string(page_size) +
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
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(Host(path).c_str(), &db), SQLITE_OK);
    if (reserved > 0) {
      int bytes = reserved;
      EXPECT_EQ(sqlite3_file_control(db, "main", SQLITE_FCNTL_RESERVE_BYTES, &bytes), SQLITE_OK);
    }
    char* err = nullptr;
    EXPECT_EQ(sqlite3_exec(db, (sql + records + "); " + fill).c_str(), nullptr, nullptr, &err), SQLITE_OK)
        << (err ? err : "");
    sqlite3_free(err);
    sqlite3_close(db);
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

  // Both ways of reading give the same, whole and (with `every_part`) in every part a scan may ask
  // for.
  void ExpectSameBothWays(const std::string& path, size_t fields, bool every_part = true) {
    const Reading whole = Whole(path, true);
    EXPECT_EQ(whole, Whole(path, false));
    ASSERT_EQ(whole.status, TableFileStatus::Ok);
    ASSERT_FALSE(whole.keys.empty());
    // Counted from the tree's pages as SQLite counts it, and as many as are read.
    const std::pair<TableFileStatus, size_t> counted = Count(path, true);
    EXPECT_EQ(counted, Count(path, false));
    EXPECT_EQ(counted.second, whole.keys.size());
    const int64_t mid = whole.keys[whole.keys.size() / 2], last = whole.keys.back();
    const int n = static_cast<int>(fields);
    const std::vector<std::vector<int>> chosen = {{n, 1, 3}, {2}};
    std::vector<std::pair<int64_t, int64_t>> parts = {
        {INT64_MIN, INT64_MAX}, {mid, INT64_MAX}, {INT64_MIN, mid},       {999, 1301},
        {last, INT64_MAX},      {-5, 0},          {INT64_MIN, INT64_MIN}, {INT64_MAX - 1, INT64_MAX}};
    if (!every_part) return;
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

// Where the only cell of record `rec` lies in the file: its payload size and number (one byte each)
// followed by `rest`; -1 unless exactly one such place.
int64_t FindCell(const std::string& bytes, uint8_t payload, uint8_t rec, const std::string& rest) {
  const std::string cell = std::string{static_cast<char>(payload), static_cast<char>(rec)} + rest;
  const size_t at = bytes.find(cell);
  if (at == std::string::npos || bytes.find(cell, at + 1) != std::string::npos) return -1;
  return static_cast<int64_t>(at);
}

std::string ReadBytes(const std::string& host) {
  std::ifstream in(host, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A long text made by SQL: `n` times the letter `c`.
std::string Letters(int64_t n, char c) {
  return "printf('%.*c', " + std::to_string(n) + ", '" + std::string(1, c) + "')";
}

// Written without waiting for the disk: for the files of tens of megabytes.
const char kQuickWrites[] = "PRAGMA synchronous = OFF; PRAGMA journal_mode = OFF;";

// Valid files as SQLite and other tools may leave them (its integrity check finds each whole): both
// ways of reading agree on every one.
TEST_F(PageReadTest, UnusualValidFilesReadTheSame) {
  struct Case {
    const char* name;
    int page_size;
    std::vector<std::tuple<std::string, std::string, int>> fields;
    std::string before;  // file settings, run first
    int reserved;        // bytes kept free at the end of each page
    std::string fill;
    std::string then;  // SQL run afterwards on a connection of its own, which reads the schema anew
    std::function<void(std::string& bytes, int page_size)> patch;  // a change made to the file last
    bool every_part;
  };
  const std::vector<std::tuple<std::string, std::string, int>> three = {
      {"Kod", "text", 12}, {"Pozn", "memo", 0}, {"Kus", "integer", 0}};
  const std::string text = "substr(replace(hex(zeroblob(200)), '0', 'x'), 1, 300 + r % 60)";
  const std::string nulls("\x05\0\0\0\0", 5);  // the record of four NULLs
  const Case cases[] = {
      {"record numbers from -2^63 to 2^63-1, negative ones over four levels of small pages", 512, three, "",
       0,
       "WITH RECURSIVE n(r) AS (SELECT 0 UNION ALL SELECT r + 1 FROM n WHERE r < 3999)"
       " INSERT INTO records SELECT (r - 2000) * 4611686018427387, 'K' || r, " +
           text +
           ", r FROM n;"
           " INSERT INTO records VALUES(-9223372036854775808, 'min', 'a', -1), (-1, 'm1', '', 1),"
           " (1, 'p1', 'b', 2), (9223372036854775807, 'max', 'c', 3);",
       "", nullptr, true},
      {"one record of 68 MB, over the length limit of a value: two memos of 34 MB",
       65536,
       {{"Pozn", "memo", 0}, {"Text", "memo", 0}, {"Kod", "text", 4}},
       kQuickWrites,
       0,
       "INSERT INTO records VALUES(1, 'a', 'b', 'c'), (2, " + Letters(34000000, 'p') + ", " +
           Letters(34000000, 't') + ", 'd'), (3, 'e', NULL, 'f');",
       "",
       nullptr,
       false},
      {"records with more stored values than fields, and with fewer",
       1024,
       {{"A", "text", 5}, {"B", "memo", 0}, {"C", "integer", 0}, {"D", "text", 5}, {"E", "text", 5}},
       "",
       0,
       "WITH RECURSIVE n(r) AS (SELECT 1 UNION ALL SELECT r + 1 FROM n WHERE r < 500)"
       " INSERT INTO records SELECT r, 'a' || r, 'b' || r, r, 'd' || r, 'e' || r FROM n;"
       " PRAGMA writable_schema = ON;"
       " UPDATE sqlite_schema SET sql = 'CREATE TABLE records(rec INTEGER PRIMARY KEY, f1, f2, f3)'"
       "   WHERE name = 'records';"
       " PRAGMA writable_schema = OFF; DELETE FROM fields WHERE pos > 3;",
       "INSERT INTO records SELECT rec + 1000, 'x', 'y', 7 FROM records WHERE rec % 3 = 0;"
       " ALTER TABLE records ADD COLUMN f4; INSERT INTO fields VALUES(4, 'D', 'text', 5, 0);"
       " INSERT INTO records VALUES(5000, 'z', 'z', 5, 'z');",
       nullptr,
       true},
      {"freeblocks and fragments left by deletes and shrinking updates", 4096, kKinds, "", 0,
       std::string(kFill) +
           " UPDATE records SET f2 = substr(f2, 2) WHERE rec % 3 = 0 AND typeof(f2) = 'text';"
           " UPDATE records SET f1 = substr(f1, 1, length(f1) - 1) WHERE rec % 5 = 1 AND typeof(f1) = 'text';"
           " DELETE FROM records WHERE rec % 7 = 5;",
       "", nullptr, true},
      {"32 reserved bytes at the end of every page of 512", 512, kKinds, "", 32, kFill, "", nullptr, true},
      {"pointer-map pages of a file that vacuums itself", 1024, kKinds, "PRAGMA auto_vacuum = FULL;", 0,
       kFill, "", nullptr, true},
      {"pointer-map pages, vacuumed in steps", 1024, kKinds, "PRAGMA auto_vacuum = INCREMENTAL;", 0,
       std::string(kFill) + " PRAGMA incremental_vacuum(7);", "", nullptr, true},
      {"texts in UTF-16", 4096, kKinds, "PRAGMA encoding = 'UTF-16le';", 0, kFill, "", nullptr, true},
      {"a record header of size 0, an empty payload and reserved serial types: records of NULLs", 4096, three,
       "", 0,
       "INSERT INTO records VALUES(1, 'a', 'b', 1), (77, NULL, NULL, NULL), (78, NULL, NULL, NULL),"
       " (79, 'c', 'd', 2), (80, NULL, NULL, NULL);",
       "",
       [&nulls](std::string& bytes, int page_size) {
         const int64_t header0 = FindCell(bytes, 5, 77, nulls), empty = FindCell(bytes, 5, 78, nulls),
                       reserved = FindCell(bytes, 5, 80, nulls);
         ASSERT_GE(header0, 0);
         ASSERT_GE(empty, 0);
         ASSERT_GE(reserved, 0);
         bytes[static_cast<size_t>(header0) + 2] = 0;  // the header's size
         // The serial types the format keeps for SQLite's own use, which it reads as NULL.
         bytes[static_cast<size_t>(reserved) + 4] = 10;
         bytes[static_cast<size_t>(reserved) + 5] = 11;
         // No payload, and a 0 after the cell: its 7 bytes now count as SQLite's smallest cell, 4
         // bytes, and the other 3 as fragments of its page.
         bytes[static_cast<size_t>(empty)] = 0;
         bytes[static_cast<size_t>(empty) + 2] = 0;
         const size_t page = static_cast<size_t>(empty) / static_cast<size_t>(page_size) * page_size;
         bytes[page + 7] = static_cast<char>(bytes[page + 7] + 3);
       },
       true},
  };
  int number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = "D:\\QZorW\\Valid" + std::to_string(++number) + ".Cds";
    MakeTable(path, c.page_size, c.fields, c.fill, c.before, c.reserved);
    if (!c.then.empty()) ExecSql(Host(path), c.then);
    if (c.patch) {
      std::string bytes = ReadBytes(Host(path));
      c.patch(bytes, c.page_size);
      std::ofstream(Host(path), std::ios::binary | std::ios::trunc) << bytes;
    }
    EXPECT_EQ(QueryRows(Host(path), "PRAGMA integrity_check"), std::vector<std::string>{"ok"});
    ExpectSameBothWays(path, 3, c.every_part);
  }
}

// A text or blob longer than the length limit of table files is refused both ways.
TEST_F(PageReadTest, AValueOverTheLengthLimitIsRefusedBothWays) {
  MakeTable("D:\\QZorW\\Long.Cds", 65536, {{"Pozn", "memo", 0}},
            "INSERT INTO records VALUES(1, 'a'), (2, " + Letters(68000000, 'p') + ")", kQuickWrites);
  EXPECT_EQ(Whole("D:\\QZorW\\Long.Cds", true).status, TableFileStatus::Damaged);
  EXPECT_EQ(Whole("D:\\QZorW\\Long.Cds", false).status, TableFileStatus::Damaged);
}

// A write-ahead log beside a file that is not in that mode (left there by another file, say) holds
// committed pages SQLite reads in place of the file's own: the page reader leaves such a file to it.
TEST_F(PageReadTest, AFileWithALogBesideItIsReadAsSqliteReadsIt) {
  MakeTable("D:\\QZorW\\Plain.Cds", 4096, kKinds, kFill);
  const std::string plain = Host("D:\\QZorW\\Plain.Cds"), logged = base_ + "/logged.db";
  std::filesystem::copy_file(plain, logged);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(logged.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db,
                         "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0;"
                         " DELETE FROM records WHERE rec % 2 = 0; UPDATE records SET f1 = 'zmena';",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  // The log as it is while its connection is open, before any checkpoint, beside two copies of the
  // file: a read may move the log into the file it reads (and then leaves a file in that mode).
  const std::string copy = Host("D:\\QZorW\\Copy.Cds");
  std::filesystem::copy_file(plain, copy);
  std::filesystem::copy_file(logged + "-wal", plain + "-wal");
  std::filesystem::copy_file(logged + "-wal", copy + "-wal");
  sqlite3_close(db);
  const Reading pages = Whole("D:\\QZorW\\Plain.Cds", true);
  EXPECT_EQ(pages, Whole("D:\\QZorW\\Copy.Cds", false));
  ASSERT_EQ(pages.status, TableFileStatus::Ok);
  EXPECT_EQ(pages.keys.size(), std::stoul(QueryRows(logged, "SELECT count(*) FROM records")[0]));
}

// A damaged tree is refused as SQLite refuses it, never read past: a page of zeros where a page of
// the tree should be, a child that leads back to its parent, and a record header without a column.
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
    // Counting the records does not pass over the damage either, nor go round the loop for ever.
    EXPECT_EQ(Count(path, true), std::make_pair(TableFileStatus::Damaged, size_t{0}));
    EXPECT_EQ(Count(path, false).first, TableFileStatus::Damaged);
  }
  // A record header that holds its own size and no serial type.
  MakeTable("D:\\QZorW\\Header.Cds", 4096, {{"Kod", "text", 5}, {"Pozn", "memo", 0}, {"Kus", "integer", 0}},
            "INSERT INTO records VALUES(1, 'a', 'b', 1), (77, NULL, NULL, NULL)");
  std::string bytes = ReadBytes(Host("D:\\QZorW\\Header.Cds"));
  const int64_t cell = FindCell(bytes, 5, 77, std::string("\x05\0\0\0\0", 5));
  ASSERT_GE(cell, 0);
  bytes[static_cast<size_t>(cell) + 2] = 1;
  std::ofstream(Host("D:\\QZorW\\Header.Cds"), std::ios::binary | std::ios::trunc) << bytes;
  EXPECT_EQ(Whole("D:\\QZorW\\Header.Cds", true).status, TableFileStatus::Damaged);
  EXPECT_EQ(Whole("D:\\QZorW\\Header.Cds", false).status, TableFileStatus::Damaged);
}

}  // namespace
}  // namespace zorw::tabletest
