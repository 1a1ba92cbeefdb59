// Table files on disk: the SQLite layout, atomic saves, the writer lock, damaged and foreign files,
// and a writer killed while saving.
#include "tables/table_file.h"

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <set>

#include "tables/table.h"
#include "tables/table_record.h"
#include "tables/tsv_table.h"
#include "tables_fixture.h"

namespace zorw::tabletest {
namespace {

// Names the storage class SQLite reports for a value, so a test can tell the number 12 from the
// text '12'. Whatever is not one of the four named types counts as a blob.
const char* TypeName(int type) {
  switch (type) {
    case SQLITE_INTEGER:
      return "int";
    case SQLITE_FLOAT:
      return "real";
    case SQLITE_TEXT:
      return "text";
    case SQLITE_NULL:
      return "null";
    default:
      return "blob";
  }
}

// Runs a query past the table code, straight through SQLite on a read-only connection, and gives
// one string per row with cells as type:value joined by |. A row of 1 and an SQL NULL reads
// "int:1|null:". If the statement cannot be prepared, the expectation fails, the loop is skipped
// and the result is empty.
std::vector<std::string> Query(const std::string& host, const std::string& sql) {
  sqlite3* db = nullptr;
  std::vector<std::string> out;
  EXPECT_EQ(sqlite3_open_v2(host.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* s = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr), SQLITE_OK) << sql;
  while (s != nullptr && sqlite3_step(s) == SQLITE_ROW) {
    std::string row;
    for (int i = 0; i < sqlite3_column_count(s); ++i) {
      if (i > 0) row += "|";
      const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
      row += std::string(TypeName(sqlite3_column_type(s, i))) + ":" + (t ? t : "");
    }
    out.push_back(row);
  }
  // The statement has to be finalized first, as sqlite3_close refuses a connection that still has
  // one open.
  sqlite3_finalize(s);
  sqlite3_close(db);
  return out;
}

class TableFileTest : public TablesTest {
 protected:
  // A table of every kind with two records, one of them all empty.
  void WriteAllKinds(const std::string& path) {
    CdsTable t;
    t.AddFieldDef("Kod", FieldKind::Text, 5);
    // Names and text values are CP1250 in memory, while the file stores them as UTF-8, which the
    // layout test reads back directly.
    t.AddFieldDef(Utf8ToCp1250("Poznámka").value(), FieldKind::Memo, 20);
    t.AddFieldDef("Cena", FieldKind::Real, 0);
    t.AddFieldDef("Pocet", FieldKind::Integer, 0, true);
    t.AddFieldDef("Mala", FieldKind::SmallInt, 0);
    t.AddFieldDef("Slovo", FieldKind::Word, 0);
    t.AddFieldDef("Ano", FieldKind::Boolean, 0);
    t.AddFieldDef("Datum", FieldKind::Date, 0);
    t.SetIndexFieldNames("Kod;Datum");
    t.SetFileName(path);
    ASSERT_TRUE(t.CreateDataSet());
    t.Append();
    // The memo value holds a tab, a line break and a backslash, which must survive unescaped, and
    // 65535 is the largest value of a 16-bit word.
    const std::vector<std::string> values = {
        Utf8ToCp1250("Žluť").value(), "a\tb\r\nc\\", "0.1", "-7", "12", "65535", "1", "31.12.2020"};
    for (size_t i = 0; i < values.size(); ++i) ASSERT_TRUE(t.SetString(static_cast<int>(i + 1), values[i]));
    t.Post();
    // Nothing is set in this record, so even the required Pocet stays empty and is stored as NULL.
    t.Append();
    t.Post();
    // The file is saved here, not by CreateDataSet, so a failed save shows up in this result.
    ASSERT_TRUE(t.Close());
  }
};

TEST_F(TableFileTest, LayoutIsReadableByOtherTools) {
  WriteAllKinds("D:\\QZorW\\All.Cds");
  const std::string host = Host("D:\\QZorW\\All.Cds");
  EXPECT_EQ(Query(host, "SELECT key, value FROM meta ORDER BY key"),
            (std::vector<std::string>{"text:format|text:zorw-table", "text:index|text:Kod;Datum",
                                      "text:version|text:1"}));
  EXPECT_EQ(Query(host, "SELECT pos, name, kind, size, required FROM fields ORDER BY pos"),
            (std::vector<std::string>{
                "int:1|text:Kod|text:text|int:5|int:0", "int:2|text:Poznámka|text:memo|int:20|int:0",
                "int:3|text:Cena|text:real|int:0|int:0", "int:4|text:Pocet|text:integer|int:0|int:1",
                "int:5|text:Mala|text:smallint|int:0|int:0", "int:6|text:Slovo|text:word|int:0|int:0",
                "int:7|text:Ano|text:boolean|int:0|int:0", "int:8|text:Datum|text:date|int:0|int:0"}));
  // Dates go in as 31.12.2020 but are stored as ISO text, and the Boolean as the integer 1; the
  // untouched record is all NULL apart from its number.
  EXPECT_EQ(Query(host, "SELECT * FROM records ORDER BY rec"),
            (std::vector<std::string>{
                "int:1|text:Žluť|text:a\tb\r\nc\\|real:0.1|int:-7|int:12|int:65535|int:1|text:2020-12-31",
                "int:2|null:|null:|null:|null:|null:|null:|null:|null:"}));
  EXPECT_EQ(Query(host, "PRAGMA journal_mode"), (std::vector<std::string>{"text:delete"}));
}

TEST_F(TableFileTest, RoundTripKeepsEveryValueAndDefinition) {
  WriteAllKinds("D:\\QZorW\\All.Cds");
  CdsTable t;
  t.SetFileName("D:\\QZorW\\All.Cds");
  t.SetReadOnly(true);
  ASSERT_TRUE(t.Open());
  EXPECT_EQ(t.IndexFieldNames(), "Kod;Datum");
  ASSERT_EQ(t.FieldCount(), 8);
  EXPECT_EQ(t.Field(2).name, Utf8ToCp1250("Poznámka").value());
  EXPECT_EQ(t.Field(2).kind, FieldKind::Memo);
  EXPECT_EQ(t.Field(2).size, 20);
  EXPECT_TRUE(t.Field(4).required);
  ASSERT_EQ(t.RecordCount(), 2);
  EXPECT_EQ(t.AsString(1), Utf8ToCp1250("Žluť").value());
  EXPECT_EQ(t.AsString(2), "a\tb\r\nc\\");
  EXPECT_DOUBLE_EQ(t.AsFloat(3), 0.1);
  EXPECT_EQ(t.AsString(4), "-7");
  EXPECT_EQ(t.AsString(8), "31.12.2020");
  t.Next();
  for (int i = 1; i <= 8; ++i) EXPECT_TRUE(t.IsNull(i)) << i;
  EXPECT_FALSE(t.Modified());
  EXPECT_TRUE(t.Close());
}

TEST_F(TableFileTest, SaveReplacesTheFileWholeAndLeavesNoTemporaryFile) {
  WriteTable("D:\\QZorW\\T.Cds", {{"A", 3}}, {{"x"}});
  CdsTable reader;
  reader.SetFileName("D:\\QZorW\\T.Cds");
  reader.SetReadOnly(true);
  ASSERT_TRUE(reader.Open());

  CdsTable writer;
  writer.SetFileName("D:\\QZorW\\T.Cds");
  ASSERT_TRUE(writer.Open());
  // The writer lock is held from Open until Close, not just during the save.
  EXPECT_TRUE(writer.FileLocked());
  writer.Append();
  writer.SetString(1, "y");
  writer.Post();
  ASSERT_TRUE(writer.Close());
  EXPECT_FALSE(writer.FileLocked());

  // The reader loaded the whole table at its open and keeps seeing it.
  EXPECT_EQ(reader.RecordCount(), 1);
  EXPECT_EQ(Rows("D:\\QZorW\\T.Cds"), (std::vector<std::vector<std::string>>{{"x"}, {"y"}}));
  for (const auto& entry : std::filesystem::directory_iterator(Host("D:\\QZorW"))) {
    EXPECT_EQ(entry.path().filename().string().find(".zorwtmp"), std::string::npos) << entry.path();
  }
  // A read-only table writes nothing back.
  reader.Edit();
  reader.SetString(1, "z");
  reader.Post();
  EXPECT_TRUE(reader.Close());
  // Had the reader's one-row view been written back, the file would now hold a single row, z, and
  // the writer's y would be lost.
  EXPECT_EQ(Rows("D:\\QZorW\\T.Cds").size(), 2u);
}

TEST_F(TableFileTest, ABusyWriterLockRetriesThenAsks) {
  WriteTable("D:\\QZorW\\T.Cds", {{"A", 3}}, {{"x"}});
  CdsTable first;
  first.SetFileName("D:\\QZorW\\T.Cds");
  ASSERT_TRUE(first.Open());

  CdsTable second;
  second.SetFileName("D:\\QZorW\\T.Cds");
  // The first question is answered with another try and the second with giving up, which makes
  // exactly two questions.
  port_.Script({Answer::Yes, Answer::No});
  EXPECT_FALSE(second.Open());
  EXPECT_FALSE(second.Active());
  int questions = 0;
  for (const RecordedMessage& m : port_.messages()) {
    if (m.kind == RecordedMessage::Kind::YesNo) {
      ++questions;
      EXPECT_NE(m.text.find("Chceme opakovat pokus o otevreni Souboru ?"), std::string::npos);
      EXPECT_NE(m.text.find("Chyba:   32"), std::string::npos);
    }
  }
  EXPECT_EQ(questions, 2);
  // The waits between attempts are counted by clock_ and must add up to at least 101 * 100 = 10100
  // ms before the open gives up.
  EXPECT_GE(clock_.slept_ms(), 101 * 100);
  EXPECT_TRUE(port_.Saw("zapisuje jiny program"));

  // Readers are never blocked, and the lock is free again after the writer's close.
  CdsTable reader;
  reader.SetFileName("D:\\QZorW\\T.Cds");
  reader.SetReadOnly(true);
  EXPECT_TRUE(reader.Open());
  EXPECT_TRUE(first.Close());
  EXPECT_TRUE(second.Open());
}

TEST_F(TableFileTest, DamagedAndForeignFilesAreRefusedWithAMessageAndLeftAlone) {
  WriteAllKinds("D:\\QZorW\\Good.Cds");
  const std::string good = Read("D:\\QZorW\\Good.Cds");
  const std::string dir = Host("D:\\QZorW");
  // A variant made here differs from the good file by its SQL alone, so its refusal is due to that
  // change.
  auto copy_and = [&](const std::string& name, const std::string& sql) {
    std::filesystem::copy_file(dir + "/Good.Cds", dir + "/" + name);
    ExecSql(dir + "/" + name, sql);
  };
  Write("D:\\QZorW\\Empty.Cds", "");
  Write("D:\\QZorW\\Text.Cds", "Rad Nazev\r\n1 abc\r\n");
  Write("D:\\QZorW\\Half.Cds", good.substr(0, good.size() / 2));
  std::string flipped = good;
  // Starts after SQLite's 100-byte file header, so the file still begins like a database and the
  // damage lies in its pages. XOR with a nonzero constant is sure to change each byte it touches.
  for (size_t i = 100; i < flipped.size(); i += 7) flipped[i] = static_cast<char>(flipped[i] ^ 0x5a);
  Write("D:\\QZorW\\Flipped.Cds", flipped);
  copy_and("V2.Cds", "UPDATE meta SET value = '2' WHERE key = 'version'");
  copy_and("Other.Cds", "UPDATE meta SET value = 'something' WHERE key = 'format'");
  copy_and("Kind.Cds", "UPDATE fields SET kind = 'blob' WHERE pos = 1");
  copy_and("Gap.Cds", "DELETE FROM fields WHERE pos = 2");
  copy_and("Value.Cds", "UPDATE records SET f3 = 'abc' WHERE rec = 1");
  copy_and("Date.Cds", "UPDATE records SET f8 = '2021-02-30' WHERE rec = 1");
  // f5 is the SmallInt field Mala, whose 16 bits end at 32767.
  copy_and("Range.Cds", "UPDATE records SET f5 = 70000 WHERE rec = 1");
  copy_and("Column.Cds", "ALTER TABLE records DROP COLUMN f8");
  // The view yields rows without end, so a reader has to see from the schema that records is no
  // table; one that read it to the end would not finish.
  copy_and("View.Cds",
           "ALTER TABLE records RENAME TO r2; CREATE VIEW records AS WITH RECURSIVE c(x) AS "
           "(SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT x AS rec FROM c");
  // x'41' is the byte of the letter A, but stored as a blob, and a text field accepts no blob.
  copy_and("Blob.Cds", "UPDATE records SET f1 = x'41' WHERE rec = 1");
  // The byte ff cannot occur in UTF-8, so this text has no CP1250 form.
  copy_and("Utf8.Cds", "UPDATE records SET f2 = CAST(x'ff41' AS TEXT) WHERE rec = 1");
  copy_and("Generated.Cds", "ALTER TABLE records ADD COLUMN g AS (f1 || 'x')");
  ExecSql(dir + "/Foreign.Cds", "CREATE TABLE t(a, b); INSERT INTO t VALUES (1, 2)");

  struct Case {
    std::string name;
    TableFileStatus status;
    std::string message;
  } cases[] = {
      {"Empty.Cds", TableFileStatus::NotATable, "neni soubor tabulky"},
      {"Text.Cds", TableFileStatus::NotATable, "neni soubor tabulky"},
      {"Foreign.Cds", TableFileStatus::NotATable, "neni soubor tabulky"},
      {"Other.Cds", TableFileStatus::NotATable, "neni soubor tabulky"},
      {"View.Cds", TableFileStatus::NotATable, "neni soubor tabulky"},
      {"V2.Cds", TableFileStatus::OtherVersion, "jine verze"},
      {"Kind.Cds", TableFileStatus::Damaged, "je poskozen"},
      {"Gap.Cds", TableFileStatus::Damaged, "je poskozen"},
      {"Value.Cds", TableFileStatus::Damaged, "je poskozen"},
      {"Date.Cds", TableFileStatus::Damaged, "je poskozen"},
      {"Range.Cds", TableFileStatus::Damaged, "je poskozen"},
      {"Column.Cds", TableFileStatus::Damaged, "je poskozen"},
      {"Blob.Cds", TableFileStatus::Damaged, "je poskozen"},
      {"Utf8.Cds", TableFileStatus::Damaged, "je poskozen"},
      {"Generated.Cds", TableFileStatus::Damaged, "je poskozen"},
  };
  // Goes through both ways in: ReadTableFile for the exact status, then Open on a writable table
  // for the message, which must also name the path. The failed open may keep neither the writer
  // lock nor any change to the bytes.
  for (const Case& c : cases) {
    const std::string path = "D:\\QZorW\\" + c.name;
    const std::string before = Read(path);
    TableContent content;
    EXPECT_EQ(ReadTableFile(path, content), c.status) << c.name;
    port_.Clear();
    CdsTable t;
    t.SetFileName(path);
    EXPECT_FALSE(t.Open()) << c.name;
    EXPECT_FALSE(t.Active());
    EXPECT_FALSE(t.FileLocked());
    EXPECT_TRUE(port_.Saw(c.message)) << c.name;
    EXPECT_TRUE(port_.Saw(path)) << c.name;
    EXPECT_EQ(Read(path), before) << c.name;
  }
  // Damage that SQLite may or may not notice never yields a partial table.
  for (const std::string name : {"Half.Cds", "Flipped.Cds"}) {
    TableContent content;
    const TableFileStatus status = ReadTableFile("D:\\QZorW\\" + name, content);
    // Which error is reported depends on the point where the damage is met, so the test rules out
    // success and nothing more.
    EXPECT_NE(status, TableFileStatus::Ok) << name;
  }
}

// Text as other tools may store it: ASCII and non-ASCII text cut to the field size (memo never),
// numbers in a text field read as their text, NULL and '' both empty.
TEST_F(TableFileTest, TextValuesAreReadAsStoredAndCutToTheFieldSize) {
  const std::string host = Host("D:\\QZorW\\Stored.Cds");
  // The record columns have no declared type, so SQLite keeps 12 and 4.5 as numbers. Records are
  // inserted as 2, 1, 3 but must come back in the order of rec.
  ExecSql(
      host,
      "CREATE TABLE meta(key TEXT PRIMARY KEY, value TEXT);"
      "INSERT INTO meta VALUES('format','zorw-table'),('version','1'),('index','Kod');"
      "CREATE TABLE fields(pos INTEGER PRIMARY KEY, name TEXT NOT NULL, kind TEXT NOT NULL,"
      " size INTEGER NOT NULL, required INTEGER NOT NULL DEFAULT 0);"
      "INSERT INTO fields VALUES(1,'Kod','text',3,0),(2,'N\xc3\xa1zev','text',2,0),(3,'M','memo',1,0);"
      "CREATE TABLE records(rec INTEGER PRIMARY KEY, f1, f2, f3);"
      "INSERT INTO records VALUES(2,'ABCDE','\xc4\x8dxy','\xc4\x8dxy'),(1,NULL,12,'abc'),(3,'',4.5,NULL);");
  TableContent content;
  ASSERT_EQ(ReadTableFile("D:\\QZorW\\Stored.Cds", content), TableFileStatus::Ok);
  EXPECT_EQ(content.index, "Kod");
  ASSERT_EQ(content.fields.size(), 3u);
  EXPECT_EQ(content.fields[1].name, "N\xe1zev");
  // Sizes count characters, not UTF-8 bytes: in a field of 2, the two-byte \xc4\x8d followed by xy
  // keeps its first two characters, "\xe8x". In the same field 4.5 is read as text and cut to
  // "4.", while the memo of size 1 keeps all three characters.
  const std::vector<std::vector<std::string>> expected = {
      {"", "12", "abc"}, {"ABC", "\xe8x", "\xe8xy"}, {"", "4.", ""}};
  ASSERT_EQ(content.records.size(), expected.size());
  for (size_t r = 0; r < expected.size(); ++r) {
    for (int i = 1; i <= 3; ++i) {
      EXPECT_EQ(record::Cell(content.records[r], i), expected[r][static_cast<size_t>(i) - 1])
          << r << " " << i;
    }
  }
}

TEST_F(TableFileTest, MissingFileAndMissingDirectory) {
  CdsTable t;
  t.SetFileName("D:\\QZorW\\None.Cds");
  EXPECT_FALSE(t.Open());
  EXPECT_TRUE(port_.Saw("\"D:\\QZorW\\None.Cds\"\r\r     - nebyl nalezen !"));
  t.SetFileName("D:\\Missing\\Dir\\X.Cds");
  // Creating the table in memory succeeds without the directory; the failure appears when Close
  // tries to save.
  ASSERT_TRUE(t.CreateDataSet());
  port_.Clear();
  EXPECT_FALSE(t.Close());
  EXPECT_TRUE(port_.Saw("Nepodarilo se ulozit soubor"));
}

// A table written record by record while its values are made ready on another thread: many batches
// of values of every kind come back in order, and a source that fails leaves the old file alone.
TEST_F(TableFileTest, AWriteOfManyRecordsKeepsEveryValueInOrderAndAFailedOneChangesNothing) {
  const std::vector<FieldDef> fields = {{"Kod", FieldKind::Text, 8},      {"Cena", FieldKind::Real, 0},
                                        {"Pocet", FieldKind::Integer, 0}, {"Ano", FieldKind::Boolean, 0},
                                        {"Datum", FieldKind::Date, 0},    {"Text", FieldKind::Memo, 0}};
  const size_t count = 20005;  // whole batches and groups of records, and a few over
  const std::string accented = Utf8ToCp1250("Žluť").value();
  std::vector<std::string> expected;
  for (size_t r = 0; r < count; ++r) {
    std::string rec;
    record::AppendCell(rec, r % 7 == 0 ? accented : std::to_string(r));
    record::AppendCell(rec, r % 5 == 0 ? std::string() : record::EncodeReal(static_cast<double>(r) / 4));
    record::AppendCell(rec, record::EncodeInt(-static_cast<int64_t>(r)));
    // A Boolean cell is one raw byte, 0 or 1, so about half of the records carry a zero byte and
    // cells cannot be handled as zero-terminated strings.
    record::AppendCell(rec, std::string(1, static_cast<char>(r % 2)));
    record::AppendCell(rec, record::EncodeDate(20200101 + static_cast<int32_t>(r % 28)));
    record::AppendCell(rec, std::string(r % 300, static_cast<char>('a' + r % 26)));
    expected.push_back(rec);
  }
  // Hands out views into expected instead of copies, so expected must stay unchanged until the
  // write has returned.
  const CellSource source = [&](size_t r, std::vector<std::string_view>& cells) {
    SplitCells(expected[r], static_cast<int>(fields.size()), cells);
  };
  ASSERT_EQ(WriteTableCells("D:\\QZorW\\Big.Cds", fields, "Kod", count, source, true), kErrNone);
  TableContent content;
  ASSERT_EQ(ReadTableFile("D:\\QZorW\\Big.Cds", content), TableFileStatus::Ok);
  EXPECT_EQ(content.index, "Kod");
  ASSERT_EQ(content.records.size(), count);
  for (size_t r = 0; r < count; ++r) ASSERT_EQ(content.records[r], expected[r]) << "record " << r;
  // Records are numbered from 1 in the file, so rec = 1 is the record made for r = 0, with the
  // accented name and the first date.
  EXPECT_EQ(Query(Host("D:\\QZorW\\Big.Cds"), "SELECT f1, f5 FROM records WHERE rec = 1"),
            (std::vector<std::string>{"text:Žluť|text:2020-01-01"}));

  const std::string before = Read("D:\\QZorW\\Big.Cds");
  const CellSource failing = [&](size_t r, std::vector<std::string_view>& cells) {
    // Fails part way through, at record 9000 of 20005; the exception has to reach the caller, the
    // target must keep its old bytes, and no temporary file may stay behind.
    if (r == 9000) throw std::runtime_error("out of room");
    source(r, cells);
  };
  EXPECT_THROW(WriteTableCells("D:\\QZorW\\Big.Cds", fields, "Kod", count, failing, true),
               std::runtime_error);
  EXPECT_EQ(Read("D:\\QZorW\\Big.Cds"), before);
  for (const auto& entry : std::filesystem::directory_iterator(Host("D:\\QZorW"))) {
    EXPECT_EQ(entry.path().filename().string(), "Big.Cds");
  }
}

TEST_F(TableFileTest, ScratchTablesLiveInTheLocalWorkDirectory) {
  EXPECT_TRUE(IsScratchPath("C:\\A_Run\\Work\\CdsProcWork.Cds"));
  EXPECT_TRUE(IsScratchPath("c:\\a_run\\work\\x.cds"));
  // A plain prefix test would accept this one, since Workshop begins with Work; the directory name
  // has to match whole.
  EXPECT_FALSE(IsScratchPath("C:\\A_Run\\Workshop\\x.Cds"));
  EXPECT_FALSE(IsScratchPath("D:\\QZorW\\ZorS.Cds"));
}

// A writer killed at any moment of its save leaves the previous or the new table, whole.
TEST_F(TableFileTest, AKilledWriterNeverLeavesADamagedTable) {
  const std::string path = "D:\\QZorW\\Big.Cds";
  std::vector<std::vector<std::string>> rows;
  for (int i = 0; i < 20000; ++i) rows.push_back({std::to_string(i), std::string(40, 'a' + i % 26)});
  WriteTable(path, {{"N", 8}, {"T", 40}}, rows);

  for (int round = 0; round < 6; ++round) {
    int pipe_fd[2];
    // The child sends one byte per finished save, which tells the parent that at least that many
    // saves are complete.
    ASSERT_EQ(pipe(pipe_fd), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipe_fd[0]);
      // The child leaves by _exit or by the kill, so it does not return into the test framework
      // copied by fork.
      for (int save = 0;; ++save) {
        CdsTable t;
        t.SetFileName(path);
        if (!t.Open()) _exit(2);
        t.Append();
        t.SetString(1, "w" + std::to_string(save));
        t.Post();
        if (!t.Close()) _exit(3);
        const char done = 1;
        if (write(pipe_fd[1], &done, 1) != 1) _exit(4);
      }
    }
    // Without this the read below would block for good if the child died early, because the
    // parent's own write end would keep the pipe open.
    close(pipe_fd[1]);
    // Let the child finish a few saves (more in later rounds), then kill it in the middle of the next.
    char buf;
    // Waits for round % 3 + 1 saves, that is 1, 2, 3, 1, 2, 3 over the six rounds.
    for (int k = 0; k <= round % 3; ++k) ASSERT_EQ(read(pipe_fd[0], &buf, 1), 1);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(pipe_fd[0]);
    EXPECT_TRUE(WIFSIGNALED(status));

    TableContent content;
    ASSERT_EQ(ReadTableFile(path, content), TableFileStatus::Ok) << "round " << round;
    // At least one save was reported, so at least one row more must be there. The exact number is
    // open, since the interrupted save may or may not have gone through and later rounds build on
    // earlier ones.
    EXPECT_GE(content.records.size(), rows.size() + 1);
    // The killed writer's lock died with it; the next save clears what its temporary file left.
    CdsTable next;
    next.SetFileName(path);
    ASSERT_TRUE(next.Open());
    next.Append();
    next.Post();
    EXPECT_TRUE(next.Close());
    for (const auto& entry : std::filesystem::directory_iterator(Host("D:\\QZorW"))) {
      EXPECT_EQ(entry.path().filename().string().find(".zorwtmp"), std::string::npos) << entry.path();
    }
  }
}

// `table load` killed at a random moment while it replaces a large table: the table is the old one or
// the new one, whole, for this system's reader and for SQLite's own check.
TEST_F(TableFileTest, AKilledTableLoadLeavesTheOldOrTheNewTableWhole) {
  const std::string def = "D:\\QZorW\\Load.Def", tsv = "D:\\QZorW\\Load.tsv", out = "D:\\QZorW\\Load.Cds";
  constexpr int kCount = 30000;
  WriteDef(def, {{8, "Cislo"}, {30, "Text"}});
  std::string text;
  std::vector<std::vector<std::string>> old_rows;
  for (int i = 0; i < kCount; ++i) {
    text += std::to_string(i) + "\tnew " + std::to_string(i) + "\n";
    old_rows.push_back({std::to_string(i), "old " + std::to_string(i)});
  }
  Write(tsv, text);
  // Kills fall anywhere within the time one whole load takes.
  std::string error;
  const auto start = std::chrono::steady_clock::now();
  // The timed load also leaves the new table in place, so the first round begins by writing the
  // old one.
  ASSERT_TRUE(LoadTsvTable(def, tsv, out, &error)) << error;
  const auto load_us =
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
  std::mt19937 random(28);
  for (int round = 0; round < 10; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    TableContent content;
    // Puts the old rows back when the last round ended with the new table. The status is tested
    // first, so content.records is looked at only after a successful read.
    if (ReadTableFile(out, content) != TableFileStatus::Ok ||
        record::Cell(content.records.front(), 2).substr(0, 3) != "old")
      WriteTable(out, {{"Cislo", 8}, {"Text", 30}}, old_rows);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      std::string error;
      _exit(LoadTsvTable(def, tsv, out, &error) ? 0 : 1);
    }
    // The delay lies between zero and the measured load time, so the kill can hit different
    // stages, even before the load starts or after it ends.
    usleep(std::uniform_int_distribution<useconds_t>(0, static_cast<useconds_t>(load_us.count()))(random));
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);

    ASSERT_EQ(ReadTableFile(out, content), TableFileStatus::Ok);
    ASSERT_EQ(content.records.size(), static_cast<size_t>(kCount));
    std::set<std::string> kinds;
    // Both versions have 30000 rows, so the count alone cannot reveal a mixture; the first three
    // letters, old or new, can.
    for (const std::string& rec : content.records) kinds.emplace(record::Cell(rec, 2).substr(0, 3));
    EXPECT_EQ(kinds.size(), 1u);
    EXPECT_EQ(Query(Host(out), "PRAGMA integrity_check"), std::vector<std::string>{"text:ok"});
  }
}

}  // namespace
}  // namespace zorw::tabletest
