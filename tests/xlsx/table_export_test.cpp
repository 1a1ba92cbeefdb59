// The table-to-workbook export: number formats by type and check mode, the sheet's layout, number
// and text cells (never a formula), the record limit, the workbook read back by the system's reader
// and by LibreOffice, and the reader's refusal of damaged files.
#include "xlsx/table_export.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/text_lines.h"
#include "office_convert.h"
#include "reports/report_fixture.h"
#include "reports/report_tables.h"
#include "xlsx/spreadsheet_opener.h"
#include "xlsx/xlsx_reader.h"
#include "xlsx/xlsx_writer.h"

namespace zorw {
namespace {

using testing::Col;
using testing::DefText;
using xlsx::Cell;

// One row of the format table: type, check mode and field width go in, format is the expected
// result. A mode of one blank means no check mode, and an empty format means that the column gets
// no number format.
struct FormatCase {
  const char* type;
  const char* mode;
  int width;
  const char* format;
};

class NumberFormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(NumberFormatTest, Format) {
  const FormatCase& c = GetParam();
  EXPECT_EQ(ExcelNumberFormat(c.type, c.mode, c.width), c.format);
}

// The format fills the field width: N2 at width 8 spends three places on the comma and two
// decimals, leaving five for the whole part, hence ####0,00. At width 3 nothing would be left, yet
// one 0 is kept, so the format is longer than the field. A mode digit sets the number of decimals:
// mode 3 at width 8 gives ###0,000. L, P and R types give one 0 for each place. The letter U is no
// digit and leaves PM without a format.
INSTANTIATE_TEST_SUITE_P(Cases, NumberFormatTest,
                         ::testing::Values(FormatCase{"N2", " ", 8, "####0,00"},
                                           FormatCase{"N2", " ", 10, "######0,00"},
                                           FormatCase{"N0", " ", 5, "####0"}, FormatCase{"NC", " ", 3, "##0"},
                                           FormatCase{"N2", " ", 3, "0,00"},  // never cut
                                           FormatCase{"LN", " ", 5, "00000"}, FormatCase{"PN", " ", 3, "000"},
                                           FormatCase{"R2", " ", 4, "0000"},
                                           // a check mode digit wins over the type's format
                                           FormatCase{"N2", "3", 8, "###0,000"},
                                           FormatCase{"LN", "1", 6, "###0,0"},
                                           FormatCase{"PM", "0", 4, "###0"}, FormatCase{"PM", " ", 5, ""},
                                           FormatCase{"PM", "U", 5, ""}));

class TableExportTest : public testing::ReportFixture {
 protected:
  static constexpr const char* kDef = "C:\\A_Run\\Work\\Sklad.Def";
  static constexpr const char* kTable = "C:\\A_Run\\Work\\Sklad.Cds";

  // Def lines with a check mode in column 73.
  void WriteDefAndTable(const std::vector<Col>& cols, const std::vector<std::string>& modes,
                        const std::vector<std::vector<std::string>>& rows) {
    std::string def;
    // modes runs parallel to cols, so it needs an entry for each column, and only the first
    // character of an entry is used.
    for (size_t i = 0; i < cols.size(); ++i) {
      std::string line = testing::DefLine(static_cast<int>(i) + 1, cols[i]);
      line[72] = modes[i][0];
      def += line + "\r\n";
    }
    PutFile(kDef, def);
    // A failed ASSERT leaves only this helper; the calling test still goes on, so its own checks
    // may then fail as well.
    ASSERT_TRUE(ReadDef(kDef));
    CdsTable t("T");
    // Every field is stored as text, whatever its type in the Def. Numbers such as "  123,50"
    // therefore reach the export as typed, and parsing them is the export's work.
    for (const Col& c : cols) t.AddFieldDef(c.name, FieldKind::Text, c.width);
    ASSERT_TRUE(t.CreateDataSet());
    for (const auto& row : rows) {
      t.Append();
      // Field numbers start at 1 while the row vector starts at 0. A row shorter than cols leaves
      // its last fields unset.
      for (size_t j = 0; j < row.size(); ++j) t.SetString(static_cast<int>(j) + 1, row[j]);
      t.Post();
    }
    ASSERT_TRUE(t.SaveToFile(kTable));
  }

  // The layout test looks for each of these values in a column's style, so a change here has to be
  // made there too.
  ReportFont Font() const { return ReportFont{"Courier New", 9, kFontBold | kFontItalic, 0x0000FF}; }

  // The tests address columns by position, so a new column belongs at the end. Kod and Cena take
  // their format from the type, Sazba from its check mode digit, and Poznamka has a name longer
  // than its field.
  const std::vector<Col> kCols = {{5, "Kod", "Kod", "LN"},       {20, "Nazev", "Nazev", "PM"},
                                  {8, "Cena", "Cena", "N2"},     {6, "Poznamka", "Poznamka", "PM"},
                                  {6, "Vzorec", "Vzorec", "PM"}, {7, "Sazba", "Sazba", "PM"}};
  const std::vector<std::string> kModes = {" ", " ", " ", "U", " ", "1"};
  // Windows-1250: a name with the characters of rich text and Czech letters.
  const std::string kName = "S \\ {M8} \xE8\x9A\xF8";
  // The same text as kName after conversion: the single bytes E8, 9A and F8 become the pairs C4
  // 8D, C5 A1 and C5 99.
  const std::string kNameUtf8 = "S \\ {M8} \xC4\x8D\xC5\xA1\xC5\x99";
  // The first record holds ordinary values and the second the edge cases: an empty name, a
  // negative number with a space between the thousands, a field of spaces only, bare digits in a
  // text column, and a value that is not a number.
  std::vector<std::vector<std::string>> Rows() const {
    return {{"00042", kName, "  123,50", " ab ", "=1+1", " 12,5"},
            {"00007", "", "-1 234,5", "      ", "123", "x"}};
  }
};

TEST_F(TableExportTest, SheetLayoutCellsAndFormats) {
  WriteDefAndTable(kCols, kModes, Rows());
  const std::optional<xlsx::Sheet> sheet = BuildTableSheet(kTable, kDef, Font());
  ASSERT_TRUE(sheet);
  ASSERT_EQ(sheet->columns.size(), 6u);
  const xlsx::Column& cena = sheet->columns[2];
  EXPECT_EQ(cena.width, 11);  // width 8 + 3
  EXPECT_EQ(cena.style.num_format, "####0,00");
  EXPECT_TRUE(cena.style.right);
  EXPECT_EQ(cena.style.font_name, "Courier New");
  EXPECT_EQ(cena.style.font_size, 9);
  EXPECT_EQ(cena.style.color, 0x0000FF);
  EXPECT_TRUE(cena.style.bold && cena.style.italic);
  EXPECT_EQ(sheet->columns[0].style.num_format, "00000");
  EXPECT_TRUE(sheet->columns[0].style.right);  // "L..." is right-aligned
  EXPECT_FALSE(sheet->columns[1].style.right);
  // The longer of name and field counts, and then 3 is added: 8 letters + 3 = 11, where the field
  // alone would give 9.
  EXPECT_EQ(sheet->columns[3].width, 11);  // the name "Poznamka" is longer than the width 6
  // Sazba is a PM column of width 7, so this format comes from its check mode 1: five whole
  // places, the comma and one decimal.
  EXPECT_EQ(sheet->columns[5].style.num_format, "####0,0");

  // The column names, a blank row and the two records make four rows, so records start at index 2.
  ASSERT_EQ(sheet->rows.size(), 4u);
  EXPECT_EQ(sheet->rows[0][0].text, "Kod");
  EXPECT_EQ(sheet->rows[0][3].text, "Poznamka");
  EXPECT_TRUE(sheet->rows[1].empty());
  const auto& r = sheet->rows[2];
  EXPECT_EQ(r[0], (Cell{Cell::Kind::Text, "00042", 0, ""}));  // codes keep their zeros
  EXPECT_EQ(r[1], (Cell{Cell::Kind::Text, kNameUtf8, 0, ""}));
  // The text of a number cell is rewritten too: leading spaces and the last zero go, and the
  // decimal comma becomes a point.
  EXPECT_EQ(r[2], (Cell{Cell::Kind::Number, "123.5", 123.5, ""}));  // 123,50 read as a number
  EXPECT_EQ(r[3], (Cell{Cell::Kind::Text, "\"ab\"", 0, ""}));       // check mode U: trimmed, in quotes
  EXPECT_EQ(r[4], (Cell{Cell::Kind::Text, "=1+1", 0, ""}));         // never a formula
  EXPECT_EQ(r[5], (Cell{Cell::Kind::Number, "12.5", 12.5, ""}));    // a check mode digit reads a number
  const auto& s = sheet->rows[3];
  EXPECT_EQ(s[1].kind, Cell::Kind::Empty);
  // The space between the thousands is dropped, so "-1 234,5" is still one number.
  EXPECT_EQ(s[2], (Cell{Cell::Kind::Number, "-1234.5", -1234.5, ""}));
  EXPECT_EQ(s[3].kind, Cell::Kind::Empty);                     // U and all spaces: empty
  // Three digits give three signs although the field is 6 wide. The cell stays text and carries
  // its own format.
  EXPECT_EQ(s[4], (Cell{Cell::Kind::Text, "123", 0, "###"}));  // digits of a PM column: #-format
  EXPECT_EQ(s[5], (Cell{Cell::Kind::Text, "x", 0, ""}));       // does not parse: stays text
}

TEST_F(TableExportTest, EmptyTableGivesTheNameRowOnly) {
  WriteDefAndTable(kCols, kModes, {});
  const std::string out = ExcelFileFor(kTable);
  // The workbook's name is the table's path with the extension replaced, so it lies beside the
  // table.
  EXPECT_EQ(out, "C:\\A_Run\\Work\\Sklad.xlsx");
  ASSERT_TRUE(ExportTableToXlsx(kTable, kDef, out, Font()));
  const std::optional<xlsx::Sheet> back = xlsx::ReadXlsx(ReadFile(out));
  ASSERT_TRUE(back);
  // With no records the blank row is not there either; only the six names come back.
  ASSERT_EQ(back->rows.size(), 1u);
  EXPECT_EQ(back->rows[0].size(), 6u);
  EXPECT_EQ(back->rows[0][5].text, "Sazba");
}

TEST_F(TableExportTest, TooManyRecordsAreRefusedWithTheCount) {
  WriteDefAndTable(kCols, kModes, Rows());
  // The table has two records, so a limit of 2 refuses it and a limit of 3 lets it through: the
  // count has to stay below the limit.
  EXPECT_FALSE(ExportTableToXlsx(kTable, kDef, "C:\\A_Run\\Work\\Sklad.xlsx", Font(), 2));
  // The count is padded with blanks on the left, and the expected text has to match them exactly.
  EXPECT_TRUE(port_.Saw("Tabulka ma priliz mnoho radku ! Operaci nelze provest.\rPocet radku tabulky " +
                        std::string(kTable) + ":         2"));
  // A refused export leaves no workbook behind.
  EXPECT_FALSE(Exists("C:\\A_Run\\Work\\Sklad.xlsx"));
  port_.Clear();
  EXPECT_TRUE(ExportTableToXlsx(kTable, kDef, "C:\\A_Run\\Work\\Sklad.xlsx", Font(), 3));
  EXPECT_EQ(kExcelRecordLimit, 1048570);
}

// The sheet built in memory is the reference for what the reader gets from the file, so this test
// covers writer and reader together. A change of the cell rules themselves shows in the layout
// test instead.
TEST_F(TableExportTest, WorkbookReadsBackAsWritten) {
  WriteDefAndTable(kCols, kModes, Rows());
  const std::optional<xlsx::Sheet> sheet = BuildTableSheet(kTable, kDef, Font());
  ASSERT_TRUE(sheet);
  ASSERT_TRUE(ExportTableToXlsx(kTable, kDef, "C:\\A_Run\\Work\\Sklad.xlsx", Font()));
  const std::optional<xlsx::Sheet> back = xlsx::ReadXlsx(ReadFile("C:\\A_Run\\Work\\Sklad.xlsx"));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->columns, sheet->columns);
  // The blank row has to survive as a row of its own, or the records would move up by one.
  ASSERT_EQ(back->rows.size(), sheet->rows.size());
  for (size_t r = 0; r < sheet->rows.size(); ++r) {
    for (size_t j = 0; j < sheet->rows[r].size(); ++j) {
      const Cell& want = sheet->rows[r][j];
      // A row may come back shorter than it was written. A cell past its end counts as a default
      // Cell, which keeps the index in range and lets the comparison go on.
      const Cell got = j < back->rows[r].size() ? back->rows[r][j] : Cell{};
      EXPECT_EQ(got.kind, want.kind) << r << "," << j;
      EXPECT_EQ(got.text, want.text) << r << "," << j;
      EXPECT_EQ(got.num_format, want.num_format) << r << "," << j;
    }
  }
}

TEST_F(TableExportTest, LibreOfficeReadsTheSameValues) {
  // Without LibreOffice the test is skipped, not failed.
  if (testing::SofficePath().empty()) GTEST_SKIP() << "LibreOffice is not installed";
  WriteDefAndTable(kCols, kModes, Rows());
  ASSERT_TRUE(ExportTableToXlsx(kTable, kDef, "C:\\A_Run\\Work\\Sklad.xlsx", Font()));
  const std::string out = c_ + "/converted";
  std::filesystem::create_directories(out);
  // Tab-separated, quotes as text delimiter, UTF-8, values as shown (formatted).
  ASSERT_TRUE(testing::OfficeConvert({Host("C:\\A_Run\\Work\\Sklad.xlsx")},
                                     "csv:Text - txt - csv (StarCalc):9,34,76,1", out));
  const std::vector<std::string> lines = SplitTextLines(testing::ReadHostFile(out + "/Sklad.csv"));
  ASSERT_GE(lines.size(), 4u);
  // Text cells come quoted, number cells bare and shown in their format; the formula-like text stays
  // text as typed.
  EXPECT_EQ(lines[0], "\"Kod\"\t\"Nazev\"\t\"Cena\"\t\"Poznamka\"\t\"Vzorec\"\t\"Sazba\"");
  // Five tabs part six empty fields: this is the blank row under the names.
  EXPECT_EQ(lines[1], "\t\t\t\t\t");
  // The cell's value is "ab" with its quotes. The CSV doubles each of them and adds a delimiter on
  // both sides, which makes three. The price shows two decimals because of its column format.
  EXPECT_EQ(lines[2], "\"00042\"\t\"" + kNameUtf8 + "\"\t123.50\t\"\"\"ab\"\"\"\t\"=1+1\"\t12.5");
  // The empty name and the field of spaces come out as nothing between two tabs. The digits of the
  // PM column are quoted, which shows that they are text to LibreOffice as well.
  EXPECT_EQ(lines[3], "\"00007\"\t\t-1234.50\t\t\"123\"\t\"x\"");
}

// LibreOffice Calc is preferred to the desktop's opener; with neither the button only says so.
TEST_F(TableExportTest, OpenerChoiceAndTheMessageWhenThereIsNone) {
  namespace fs = std::filesystem;
  // bin gets both programs and desk only the desktop's opener, so searching desk alone exercises
  // the fallback.
  const std::string bin = c_ + "/bin", desk = c_ + "/desk";
  for (const auto& [dir, name] :
       {std::pair{bin, "soffice"}, std::pair{bin, "xdg-open"}, std::pair{desk, "xdg-open"}}) {
    fs::create_directories(dir);
    testing::TempDriveMap::Put(dir + "/" + name, "#!/bin/sh\n");
    fs::permissions(dir + "/" + name, fs::perms::owner_all);
  }
  testing::TempDriveMap::Put(desk + "/localc", "not executable");
  // desk stands first in the list, yet soffice from bin wins: the choice of program goes before
  // the order of directories. The localc in desk is passed over because it may not be executed.
  EXPECT_EQ(SpreadsheetOpener(desk + ":" + bin), (std::vector<std::string>{bin + "/soffice", "--calc"}));
  EXPECT_EQ(SpreadsheetOpener(desk), (std::vector<std::string>{desk + "/xdg-open"}));
  // Neither a directory that does not exist nor the empty entry after the colon yields an opener.
  EXPECT_TRUE(SpreadsheetOpener(c_ + "/none:").empty());

  WriteDefAndTable(kCols, kModes, Rows());
  // With no opener the call fails, shows just this one message and leaves no workbook, although
  // the table itself could be exported.
  EXPECT_FALSE(ExportTableAndOpen(kTable, kDef, Font(), c_ + "/none"));
  EXPECT_EQ(port_.texts(), std::vector<std::string>{"Aplikace Microsoft Excel neni dostupna !"});
  EXPECT_FALSE(Exists("C:\\A_Run\\Work\\Sklad.xlsx"));
}

// Three inputs are refused with an empty result: no bytes at all, the zip signature followed by
// junk, and a hundred bytes with no signature. The error argument may be left out; when given, it
// is filled with a reason.
TEST(XlsxReader, RefusesDamagedInput) {
  EXPECT_FALSE(xlsx::ReadXlsx(""));
  EXPECT_FALSE(xlsx::ReadXlsx("PK\x03\x04 not really a zip"));
  std::string error;
  EXPECT_FALSE(xlsx::ReadXlsx(std::string(100, 'x'), &error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace zorw
