// Records written straight as b-tree pages: the file must be one SQLite itself would accept in every
// detail (integrity check), hold the same values of the same types as records inserted through SQLite,
// and stay a normal table file for readers and for saves in place.
#include "tables/record_pages.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>

#include "tables/table_file.h"
#include "tables/table_record.h"
#include "tables/table_rows.h"
#include "tables_fixture.h"

namespace zorw::tabletest {
namespace {

std::string ReadHost(const std::string& host) {
  std::ifstream in(host, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Every stored value with its type, record by record.
std::vector<std::string> StoredRows(const std::string& host, size_t fields) {
  std::string sql = "SELECT rec";
  for (size_t i = 1; i <= fields; ++i)
    sql += ", typeof(f" + std::to_string(i) + "), quote(f" + std::to_string(i) + ")";
  return QueryRows(host, sql + " FROM records ORDER BY rec");
}

// One way a table is laid out and filled, and the page size its file gets.
struct Shape {
  const char* name;
  int page_size;
  std::vector<FieldDef> fields;
  size_t count;
  std::function<std::string(size_t r)> record;  // compact record r
};

std::string Cell(FieldKind kind, int64_t n) {
  switch (kind) {
    case FieldKind::Real:
      return record::EncodeReal(static_cast<double>(n) / 8);
    case FieldKind::Boolean:
      return std::string(1, static_cast<char>(n & 1));
    case FieldKind::Date:
      return record::EncodeDate(19991201 + static_cast<int32_t>(n % 28));
    case FieldKind::Text:
    case FieldKind::Memo:
      return std::to_string(n);
    default:
      return record::EncodeInt(n);
  }
}

// Integers at the edges of every stored width, and the reals SQLite stores specially.
const int64_t kIntegers[] = {0,
                             1,
                             -1,
                             2,
                             127,
                             128,
                             -128,
                             -129,
                             32767,
                             32768,
                             -32769,
                             8388607,
                             8388608,
                             2147483647,
                             2147483648LL,
                             -2147483649LL,
                             0x7fffffffffffLL,
                             0x800000000000LL,
                             std::numeric_limits<int64_t>::max(),
                             std::numeric_limits<int64_t>::min()};
const double kReals[] = {0.0,         -0.0, 0.1, -2.5, 1e300, 3.0, std::numeric_limits<double>::infinity(),
                         std::nan("")};

std::vector<Shape> Shapes() {
  const std::vector<FieldDef> kinds = {{"Kod", FieldKind::Text, 8},      {"Cena", FieldKind::Real, 0},
                                       {"Pocet", FieldKind::Integer, 0}, {"Ano", FieldKind::Boolean, 0},
                                       {"Datum", FieldKind::Date, 0},    {"Text", FieldKind::Memo, 0}};
  const std::string accented = Utf8ToCp1250("Žluťoučký kůň").value();
  const auto every_kind = [accented](size_t r) {
    std::string rec;
    record::AppendCell(rec, r % 3 == 0 ? accented : r % 11 == 0 ? std::string() : std::to_string(r));
    record::AppendCell(rec, r % 5 == 0 ? std::string() : record::EncodeReal(kReals[r % std::size(kReals)]));
    record::AppendCell(rec, record::EncodeInt(kIntegers[r % std::size(kIntegers)]));
    record::AppendCell(rec, Cell(FieldKind::Boolean, static_cast<int64_t>(r)));
    record::AppendCell(rec, r % 13 == 0 ? std::string() : Cell(FieldKind::Date, static_cast<int64_t>(r)));
    // Now and then a memo longer than a small page: its record goes on overflow pages.
    const size_t memo = r % 97 == 0 ? 3000 + r % 7000 : r % 300;
    record::AppendCell(rec, std::string(memo, static_cast<char>('a' + r % 26)));
    return rec;
  };
  // Seventy long texts: the record header itself needs two bytes for its size.
  std::vector<FieldDef> wide;
  for (int i = 0; i < 70; ++i) wide.push_back({"T" + std::to_string(i), FieldKind::Text, 80});
  const auto wide_record = [](size_t r) {
    std::string rec;
    for (int i = 0; i < 70; ++i) record::AppendCell(rec, std::string(57 + (r + i) % 20, 'x'));
    return rec;
  };
  return {
      {"small pages, several interior levels and overflow", 512, kinds, 4000, every_kind},
      {"pages of 1 KiB", 1024, kinds, 3001, every_kind},
      {"large pages and a memo longer than one", 65536, kinds, 1200,
       [every_kind](size_t r) {
         if (r != 600) return every_kind(r);
         std::string rec;
         for (int f = 0; f < 5; ++f) record::AppendCell(rec, "");
         record::AppendCell(rec, std::string(200000, 'm'));
         return rec;
       }},
      {"one record: the root is the only leaf", 4096, kinds, 1, every_kind},
      {"no records", 4096, kinds, 0, every_kind},
      {"a header longer than 127 bytes", 4096, wide, 300, wide_record},
  };
}

// Makes a committed database of `page_size` with the table `records` of `fields` columns; its root.
uint32_t CreateEmptyTable(const std::string& host, int page_size, size_t fields) {
  std::string sql = "PRAGMA page_size=" + std::to_string(page_size) +
                    "; CREATE TABLE meta(key TEXT PRIMARY KEY, value TEXT); CREATE TABLE records(rec INTEGER "
                    "PRIMARY KEY";
  for (size_t i = 1; i <= fields; ++i) sql += ", f" + std::to_string(i);
  ExecSql(host, sql + ")");
  const std::vector<std::string> root =
      QueryRows(host, "SELECT rootpage FROM sqlite_schema WHERE name='records'");
  return root.size() == 1 ? static_cast<uint32_t>(std::stoul(root[0])) : 0;
}

class RecordPagesTest : public TablesTest {};

TEST_F(RecordPagesTest, PagesHoldWhatSqliteInsertsAndPassItsIntegrityCheck) {
  for (const Shape& shape : Shapes()) {
    SCOPED_TRACE(shape.name);
    std::vector<std::string> records;
    for (size_t r = 0; r < shape.count; ++r) records.push_back(shape.record(r));
    const int n = static_cast<int>(shape.fields.size());
    const CellSource source = [&](size_t r, std::vector<std::string_view>& cells) {
      SplitCells(records[r], n, cells);
    };

    // Written whole through SQLite's inserts, as tables below RecordPagesFrom are.
    const std::string paged = base_ + "/paged.db";
    std::filesystem::remove(paged);
    const size_t saved_from = RecordPagesFrom();
    RecordPagesFrom() = SIZE_MAX;
    const int written =
        WriteTableCells("D:\\QZorW\\Inserted.Cds", shape.fields, "", shape.count, source, false);
    RecordPagesFrom() = saved_from;
    ASSERT_EQ(written, kErrNone);
    const std::string inserted = Host("D:\\QZorW\\Inserted.Cds");

    const uint32_t root = CreateEmptyTable(paged, shape.page_size, shape.fields.size());
    ASSERT_NE(root, 0u);
    ASSERT_EQ(WriteRecordPages(paged, root, shape.fields, shape.count, source, nullptr), kErrNone);
    EXPECT_EQ(QueryRows(paged, "PRAGMA integrity_check"), std::vector<std::string>{"ok"});
    EXPECT_EQ(std::filesystem::file_size(paged) % static_cast<uintmax_t>(shape.page_size), 0u);
    const std::vector<std::string> want = StoredRows(inserted, shape.fields.size());
    ASSERT_EQ(want.size(), shape.count);
    EXPECT_EQ(StoredRows(paged, shape.fields.size()), want);
    // Looked up by record number through the interior pages, not only scanned.
    if (shape.count > 0) {
      const std::string last = std::to_string(shape.count);
      EXPECT_EQ(QueryRows(paged, "SELECT count(*), max(rec) FROM records"),
                std::vector<std::string>{last + "|" + last});
      const std::string mid = std::to_string(shape.count / 2 + 1);
      EXPECT_EQ(
          QueryRows(paged, "SELECT quote(f" + std::to_string(n) + ") FROM records WHERE rec=" + mid),
          QueryRows(inserted, "SELECT quote(f" + std::to_string(n) + ") FROM records WHERE rec=" + mid));
    }
  }
}

// A table written as pages is a table file like any other: read back whole, changed in place, and
// still whole for SQLite afterwards.
TEST_F(RecordPagesTest, ATableWrittenAsPagesIsReadAndChangedInPlaceLikeAnyOther) {
  const size_t saved_from = RecordPagesFrom();
  RecordPagesFrom() = 1;
  const std::vector<FieldDef> fields = {{"Kod", FieldKind::Text, 5}, {"Mnoz", FieldKind::Real, 0}};
  std::vector<std::string> records;
  for (size_t r = 0; r < 5000; ++r) {
    std::string rec;
    record::AppendCell(rec, std::to_string(r % 40));
    record::AppendCell(rec, record::EncodeReal(static_cast<double>(r)));
    records.push_back(rec);
  }
  const CellSource source = [&](size_t r, std::vector<std::string_view>& cells) {
    SplitCells(records[r], 2, cells);
  };
  const int written = WriteTableCells("D:\\QZorW\\Pages.Cds", fields, "Kod", records.size(), source, true);
  RecordPagesFrom() = saved_from;
  ASSERT_EQ(written, kErrNone);
  const std::string host = Host("D:\\QZorW\\Pages.Cds");
  EXPECT_EQ(QueryRows(host, "PRAGMA integrity_check"), std::vector<std::string>{"ok"});
  TableContent content;
  ASSERT_EQ(ReadTableFile("D:\\QZorW\\Pages.Cds", content), TableFileStatus::Ok);
  EXPECT_EQ(content.index, "Kod");
  EXPECT_EQ(content.records, records);

  TableRows rows;
  ASSERT_EQ(rows.Open("D:\\QZorW\\Pages.Cds", true), TableFileStatus::Ok);
  ASSERT_EQ(rows.EnsureLeadIndex(1), kErrNone);
  TableChanges changes;
  changes.removed_where.push_back({"7"});
  std::string added;
  record::AppendCell(added, "NEW");
  record::AppendCell(added, record::EncodeReal(1.5));
  changes.appended.push_back(added);
  std::vector<int64_t> keys;
  ASSERT_EQ(rows.Apply(changes, &keys), kErrNone);
  rows.Close();
  EXPECT_EQ(keys, std::vector<int64_t>{5001});
  EXPECT_EQ(QueryRows(host, "PRAGMA integrity_check"), std::vector<std::string>{"ok"});
  EXPECT_EQ(QueryRows(host, "SELECT count(*), sum(f1 = '7') FROM records"),
            std::vector<std::string>{"4876|0"});
  EXPECT_EQ(QueryRows(host, "SELECT f1, f2 FROM records WHERE rec = 5001"),
            std::vector<std::string>{"NEW|1.5"});
}

// SQLite's lock bytes, and the page writer's idea of them, moved to another file offset for a test:
// changed only while no connection is open, and put back afterwards.
class MovedLockBytes {
 public:
  explicit MovedLockBytes(unsigned offset)
      : sqlite_(static_cast<unsigned>(sqlite3_test_control(SQLITE_TESTCTRL_PENDING_BYTE, offset))),
        writer_(LockBytesAt()) {
    LockBytesAt() = offset;
  }
  ~MovedLockBytes() {
    sqlite3_test_control(SQLITE_TESTCTRL_PENDING_BYTE, sqlite_);
    LockBytesAt() = writer_;
  }
  // False when this SQLite cannot move them (built without its test controls).
  bool Moved(unsigned offset) const {
    return static_cast<unsigned>(sqlite3_test_control(SQLITE_TESTCTRL_PENDING_BYTE, 0u)) == offset;
  }

 private:
  unsigned sqlite_;
  uint64_t writer_;
};

// Records of a short code and a memo, now and then longer than a page of 512 bytes.
std::vector<std::string> MemoRecords(size_t count) {
  std::vector<std::string> records;
  for (size_t r = 0; r < count; ++r) {
    std::string rec;
    record::AppendCell(rec, std::to_string(r));
    record::AppendCell(rec, std::string(r % 50 == 7 ? 1500 : r % 40, 'm'));
    records.push_back(rec);
  }
  return records;
}

// The page that holds SQLite's lock bytes (2^30 in a file over 1 GiB) is never part of the table. With
// the lock bytes moved down (not below 64 KiB: SQLite's temporary databases have pages too), a table
// meets that page at every point of its writing (leaves, overflow pages, interior pages, the last
// page) and SQLite still finds it whole and reads the records; the lock page is on no list and the
// page count does not end on it.
TEST_F(RecordPagesTest, TheLockBytePageIsNeverUsed) {
  const std::vector<FieldDef> fields = {{"Kod", FieldKind::Text, 8}, {"Text", FieldKind::Memo, 0}};
  const std::vector<std::string> records = MemoRecords(3000);
  const CellSource source = [&](size_t r, std::vector<std::string_view>& cells) {
    SplitCells(records[r], 2, cells);
  };
  const size_t saved_from = RecordPagesFrom();
  RecordPagesFrom() = SIZE_MAX;
  const int inserted = WriteTableCells("D:\\QZorW\\Inserted.Cds", fields, "", records.size(), source, false);
  RecordPagesFrom() = saved_from;
  ASSERT_EQ(inserted, kErrNone);
  const std::vector<std::string> want = StoredRows(Host("D:\\QZorW\\Inserted.Cds"), 2);
  const std::string plain = base_ + "/plain.db";
  const uint32_t plain_root = CreateEmptyTable(plain, 512, 2);
  ASSERT_EQ(WriteRecordPages(plain, plain_root, fields, records.size(), source, nullptr), kErrNone);
  const uint64_t pages = std::filesystem::file_size(plain) / 512;
  ASSERT_GT(pages, 300u);

  std::vector<uint64_t> lock_pages;
  for (uint64_t page = 129; page < 160; ++page) lock_pages.push_back(page);  // leaves and overflow pages
  for (uint64_t page = pages - 8; page <= pages + 1; ++page) lock_pages.push_back(page);  // interior pages
  for (uint64_t lock_page : lock_pages) {
    SCOPED_TRACE("lock bytes on page " + std::to_string(lock_page));
    const std::string host = base_ + "/lock" + std::to_string(lock_page) + ".db";
    const unsigned offset = static_cast<unsigned>((lock_page - 1) * 512);
    const MovedLockBytes moved(offset);
    ASSERT_TRUE(moved.Moved(offset)) << "SQLite cannot move its lock bytes";
    ASSERT_EQ(CreateEmptyTable(host, 512, 2), plain_root);
    ASSERT_EQ(WriteRecordPages(host, plain_root, fields, records.size(), source, nullptr), kErrNone);
    EXPECT_EQ(QueryRows(host, "PRAGMA integrity_check"), std::vector<std::string>{"ok"});
    EXPECT_EQ(QueryRows(host, "PRAGMA freelist_count"), std::vector<std::string>{"0"});
    EXPECT_EQ(std::filesystem::file_size(host) / 512, lock_page <= pages ? pages + 1 : pages);
    EXPECT_EQ(StoredRows(host, 2), want);
    if (lock_page <= pages) {
      EXPECT_EQ(ReadHost(host).substr(offset, 512), std::string(512, '\0'));
    }
    std::filesystem::remove(host);
  }
}

// A table file with the lock-byte page among its pages reads the same through the page reader as
// through SQLite; a tree that leads to that page is refused by both.
TEST_F(RecordPagesTest, TheLockBytePageIsReadAsSqliteReadsIt) {
  const std::vector<FieldDef> fields = {{"Kod", FieldKind::Text, 8}, {"Text", FieldKind::Memo, 0}};
  const std::vector<std::string> records = MemoRecords(1000);
  const CellSource source = [&](size_t r, std::vector<std::string_view>& cells) {
    SplitCells(records[r], 2, cells);
  };
  const std::string host = Host("D:\\QZorW\\Lock.Cds");
  const MovedLockBytes moved(8 * 4096);
  ASSERT_TRUE(moved.Moved(8 * 4096)) << "SQLite cannot move its lock bytes";
  const size_t saved_from = RecordPagesFrom();
  RecordPagesFrom() = 1;
  const int written = WriteTableCells("D:\\QZorW\\Lock.Cds", fields, "", records.size(), source, false);
  RecordPagesFrom() = saved_from;
  ASSERT_EQ(written, kErrNone);
  ASSERT_GT(std::filesystem::file_size(host), 12u * 4096);
  EXPECT_EQ(QueryRows(host, "PRAGMA integrity_check"), std::vector<std::string>{"ok"});
  for (bool pages : {true, false}) {
    SCOPED_TRACE(pages ? "from the pages" : "through SQLite");
    ReadRecordsFromPages() = pages;
    TableContent content;
    EXPECT_EQ(ReadTableFile("D:\\QZorW\\Lock.Cds", content), TableFileStatus::Ok);
    EXPECT_EQ(content.records, records);
    // The lock bytes moved onto a leaf of the records.
    const MovedLockBytes onto_leaf(7 * 4096);
    EXPECT_EQ(ReadTableFile("D:\\QZorW\\Lock.Cds", content), TableFileStatus::Damaged);
  }
  ReadRecordsFromPages() = true;
}

// Only the committed file SQLite has just made is taken: anything else is refused and left as it was.
TEST_F(RecordPagesTest, AFileThatIsNotAFreshTableIsRefusedUntouched) {
  const std::vector<FieldDef> fields = {{"Kod", FieldKind::Text, 5}};
  const CellSource source = [](size_t, std::vector<std::string_view>& cells) { cells.assign(1, "x"); };
  const std::string full = base_ + "/full.db";
  const uint32_t root = CreateEmptyTable(full, 4096, 1);
  ExecSql(full, "INSERT INTO records VALUES(1, 'a')");
  const std::string text = base_ + "/text.db";
  std::ofstream(text, std::ios::binary) << std::string(8192, 'x');
  for (const auto& [host, page] : std::vector<std::pair<std::string, uint32_t>>{
           {full, root}, {full, 1}, {full, 99}, {text, 2}, {base_ + "/missing.db", 2}}) {
    SCOPED_TRACE(host + " page " + std::to_string(page));
    const bool existed = std::filesystem::exists(host);
    const std::string before = existed ? ReadHost(host) : "";
    EXPECT_NE(WriteRecordPages(host, page, fields, 3, source, nullptr), kErrNone);
    EXPECT_EQ(existed ? ReadHost(host) : "", before);
  }
}

}  // namespace
}  // namespace zorw::tabletest
