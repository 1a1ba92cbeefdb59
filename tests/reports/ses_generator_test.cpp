// Golden reports of the text report generator: each case builds a table and its Def, generates the
// report and compares it byte for byte with tests/reports/golden/<case>.Ses. Run with
// ZORW_UPDATE_GOLDEN=1 to rewrite the golden files after a deliberate change (then read them).
#include "reports/ses_generator.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/text_helpers.h"
#include "reports/report_fixture.h"
#include "reports/report_tables.h"
#include "tables/def_file.h"
#include "tables/table.h"

namespace zorw {
namespace {

using testing::Col;
using testing::DefLine;
using testing::DefText;
using testing::GoldenPath;
using testing::kStockColumns;
using testing::ReadGolden;
using testing::ReportFixture;
using testing::StockRows;
using testing::UpdatingGolden;
using testing::WriteTable;

constexpr const char* kTable = "C:\\A_Run\\Work\\Sklad.Cds";
constexpr const char* kDef = "C:\\A_Run\\Work\\Sklad.Def";
constexpr const char* kReport = "C:\\A_Run\\Sestavy\\SSklad.Ses";

class GeneratorTest : public ReportFixture {
 protected:
  // Writes the Def and the table; a row holds one text per column (numbers as plain text, written
  // right-aligned in the column width).
  void MakeTable(const std::vector<Col>& cols, const std::vector<std::vector<std::string>>& rows) {
    PutFile(kDef, DefText(cols));
    WriteTable(kDef, kTable, cols, rows);
  }

  ReportSettings Settings() const {
    ReportSettings s;
    s.table_file = kTable;
    s.def_file = kDef;
    s.report_file = kReport;
    s.header1 = "Sklad";
    s.period = "17 05";
    return s;
  }

  static void Level(ReportSettings& s, int k, const char* sum, const char* str, const char* rad) {
    s.levels[k] = {sum, str, rad};
    s.deepest_level = DeepestLevel(s.levels);
  }

  // Compares the report with its golden file (or rewrites the golden file when asked to).
  void ExpectGolden(const std::string& name) {
    const std::string actual = ReadFile(kReport);
    if (UpdatingGolden()) {
      std::ofstream(GoldenPath(name), std::ios::binary) << actual;
      return;
    }
    EXPECT_EQ(actual, ReadGolden(name)) << name;
  }

  ReportResults results_;
};

TEST_F(GeneratorTest, PageOneOfTheInventoryExample) {
  MakeTable(kStockColumns, StockRows());
  ReportSettings s = Settings();
  s.header2 = "Inventurni soupis";
  Level(s, 1, "A", "", "");
  ASSERT_TRUE(GenerSes(s, true, 16, "", "", "", &results_));
  ExpectGolden("inventory_paged");
  const std::string text = ReadFile(kReport);
  // The lines of the page-1 example, dots standing for spaces there.
  EXPECT_EQ(text.substr(0, 2), "\r\n");
  EXPECT_NE(text.find("\r\nSklad                              STR:    1\r\n\r\nInventurni soupis\r\n\r\n"
                      "Material    Nazev materialu         Mnozstvi\r\n\r\n\r\n"
                      "M001        Sroub M8                   12,00\r\n"
                      "M001        Matice M8                  12,00\r\n"
                      "Material                               24,00\r\n\r\n"
                      "M002        Podlozka 8                 10,00\r\n"),
            std::string::npos);
  EXPECT_NE(text.find("\r\n\f\r\nSklad                              STR:    2\r\n"), std::string::npos);
  EXPECT_EQ(results_.report_width, 44);
  EXPECT_EQ(results_.pages, 3);  // the empty line before the total starts page 3
  EXPECT_EQ(results_.printed, (std::vector<bool>{false, true, true, true}));
  EXPECT_EQ(ReadFile(kReportWorkDef), ReadFile(kDef));
  EXPECT_TRUE(port_.messages().empty());
}

TEST_F(GeneratorTest, PagingOff) {
  MakeTable(kStockColumns, StockRows());
  ReportSettings s = Settings();
  s.date_time = true;
  Level(s, 1, "A", "", "");
  ASSERT_TRUE(GenerSes(s, false, 16, "", "", "", &results_));
  ExpectGolden("inventory_unpaged");
  const std::string text = ReadFile(kReport);
  EXPECT_EQ(text.find('\f'), std::string::npos);
  EXPECT_EQ(text.find("STR:"), std::string::npos);
  EXPECT_EQ(results_.pages, 1);
}

TEST_F(GeneratorTest, ZeroSubtotalIsNotWrittenButItsEmptyLineIs) {
  MakeTable(kStockColumns, {{"M001", "Prijem", "5,00"},
                            {"M001", "Vydej", "-5,00"},
                            {"M002", "Prijem", "1,00"},
                            {"M002", "Vydej", "-0,50"}});
  ReportSettings s = Settings();
  Level(s, 1, "A", "", "");
  ASSERT_TRUE(GenerSes(s, true, 60, "", "", "", &results_));
  ExpectGolden("zero_subtotal");
  EXPECT_NE(ReadFile(kReport).find("Vydej                      -5,00\r\n\r\nM002"), std::string::npos);
}

TEST_F(GeneratorTest, LevelWhoseColumnIsNotPrinted) {
  // Column 1 is blank everywhere, so "Pouze neprazdne sloupce" leaves it out: its subtotals are not
  // written, and the label of level 2 starts at the first printed column.
  const std::vector<Col> cols = {{4, "Sklad", "Sklad", "PM"},
                                 {10, "Skupina", "Skupina", "PM"},
                                 {12, "Material", "Material", "PM"},
                                 {9, "Cena", "Cena Kc", "N2"},
                                 {8, "Poznamka", "Poznamka", "PM"}};
  MakeTable(cols, {{"", "S1", "A", "1,50", ""}, {"", "S1", "B", "2,50", ""}, {"", "S2", "C", "7,00", ""}});
  ReportSettings s = Settings();
  Level(s, 1, "A", "", "");
  Level(s, 2, "A", "", "");
  ASSERT_TRUE(GenerSes(s, true, 60, "", "", "", &results_));
  ExpectGolden("unprinted_level");
  EXPECT_EQ(results_.printed, (std::vector<bool>{false, false, true, true, true, false}));
  EXPECT_EQ(ReadFile(kReportWorkDef),
            DefLine(2, cols[1]) + "\r\n" + DefLine(3, cols[2]) + "\r\n" + DefLine(4, cols[3]) + "\r\n");

  // "Vsechny sloupce" prints every column, and the level-2 label now starts with "S ".
  s.all_columns = true;
  ASSERT_TRUE(GenerSes(s, true, 60, "", "", "", &results_));
  ExpectGolden("all_columns");
}

TEST_F(GeneratorTest, NewPageSuppressesTheEmptyLineOfTheSameChange) {
  MakeTable(kStockColumns, StockRows());
  ReportSettings s = Settings();
  Level(s, 1, "A", "A", "A");
  ASSERT_TRUE(GenerSes(s, true, 60, "", "", "", &results_));
  ExpectGolden("page_per_group");
  EXPECT_EQ(results_.pages, 4);
  EXPECT_NE(ReadFile(kReport).find("Material                               24,00\r\n\f\r\n"),
            std::string::npos);
}

TEST_F(GeneratorTest, RightHandTexts) {
  PutFile("C:\\A_Run\\Work\\R.Def", "Podpis\r\n____\r\ntreti\r\n");
  MakeTable(kStockColumns, {{"M001", "Sroub", "1,00"},
                            {"M001", "Matice", "2,00"},
                            {"M002", "Podlozka", "3,00"},
                            {"M002", "Vrut", "4,00"}});
  ReportSettings s = Settings();
  s.header2 = "H";
  Level(s, 1, "A", "", "A");
  Level(s, 2, "A", "", "");
  ASSERT_TRUE(GenerSes(s, true, 60, "", "C:\\A_Run\\Work\\R.Def", "", &results_));
  ExpectGolden("right_hand");
  EXPECT_EQ(results_.right_width, 8);
  EXPECT_EQ(results_.report_width, 52);
  const std::string text = ReadFile(kReport);
  EXPECT_NE(text.find("Mnozstvi  Podpis\r\n"), std::string::npos);
  EXPECT_NE(text.find("1,00  ____\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\nH\r\n"), std::string::npos);  // header II is one character: no text
  EXPECT_NE(text.find("\r\nMaterial                                3,00  ____\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\nS ********* Nazev materialu             1,00\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\nCelkem                                 10,00\r\n"), std::string::npos);
}

TEST_F(GeneratorTest, EmptyTableHoldsOnlyThePageBottomLines) {
  PutFile("C:\\A_Run\\Work\\Z.Def", "Konec sestavy #OBD|0|Arial|8||ITALIC\r\nPodpis\r\n");
  MakeTable(kStockColumns, {});
  ReportSettings s = Settings();
  Level(s, 1, "A", "", "");
  ASSERT_TRUE(GenerSes(s, true, 60, "", "", "C:\\A_Run\\Work\\Z.Def", &results_));
  ExpectGolden("empty_table");
  EXPECT_EQ(ReadFile(kReport), "Konec sestavy 2017 05\r\nPodpis\r\n");
  EXPECT_EQ(results_.pages, 0);
  EXPECT_EQ(results_.bottom_count, 2);
  EXPECT_EQ(results_.bottom_ram[0].Name, "Arial");
  EXPECT_EQ(results_.bottom_ima[0].Style, static_cast<unsigned>(kFontItalic));
}

TEST_F(GeneratorTest, HeaderLinesFillingThePage) {
  // Page-top (3) + 7 + page-bottom (1) lines exceed 10 rows: every body line starts a new page.
  PutFile("C:\\A_Run\\Work\\P.Def", "Organizace|2|Arial|14|Navy|BOLD\r\nDatum: #DAT  #CAS\r\n\r\n");
  PutFile("C:\\A_Run\\Work\\Z.Def", "--- strana ---\r\n");
  MakeTable(kStockColumns, {{"M001", "Sroub", "1,00"}, {"M002", "Matice", "2,00"}});
  ReportSettings s = Settings();
  ASSERT_TRUE(GenerSes(s, true, 10, "C:\\A_Run\\Work\\P.Def", "", "C:\\A_Run\\Work\\Z.Def", &results_));
  ExpectGolden("header_fills_page");
  EXPECT_EQ(results_.pages, 4);  // two details, the empty line before the total and the total
  EXPECT_EQ(results_.top_lines, (std::vector<std::string>{"Organizace", "Datum: 15.05.2017  09:08:07", " "}));
  EXPECT_EQ(results_.top_ram[0].Color, 0x800000);
  EXPECT_EQ(results_.top_ram[0].Style, static_cast<unsigned>(kFontBold));
}

TEST_F(GeneratorTest, ExclusionsFilterAndLongHeader) {
  MakeTable(kStockColumns, {{"M001", "Sroub", "1,00"},
                            {"M001", "Sroub^", "2,00"},
                            {"M002", "Matice\xFF", "4,00"},
                            {"M002", "Matice", "8,00"},
                            {"M003", "Vrut", "16,00"}});
  ReportSettings s = Settings();
  s.header1 = "Velmi dlouhe zahlavi sestavy, ktere se do sirky nevejde";
  s.filter_column = 1;
  s.filter_text = "M00";
  Level(s, 1, "A", "", "");
  ASSERT_TRUE(GenerSes(s, true, 60, "", "", "", &results_));
  ExpectGolden("exclusions");
  const std::string text = ReadFile(kReport);
  EXPECT_NE(text.find(s.header1 + "  STR:    1\r\n"), std::string::npos);  // never cut
  EXPECT_NE(text.find("Material                                1,00\r\n"), std::string::npos);
  EXPECT_NE(text.find("Material                                8,00\r\n"), std::string::npos);
  EXPECT_NE(text.find("Celkem                                 25,00\r\n"), std::string::npos);
  // A filter text that no record holds: everything is printed, nothing summed.
  s.filter_text = "X";
  ASSERT_TRUE(GenerSes(s, true, 60, "", "", "", &results_));
  EXPECT_EQ(ReadFile(kReport).find("Celkem"), std::string::npos);
}

TEST_F(GeneratorTest, ReductionListChoosesAndOrdersColumns) {
  MakeTable(kStockColumns, StockRows());
  ReportSettings s = Settings();
  s.reduction = {3, 1};
  Level(s, 2, "A", "", "");
  s.deepest_level = 0;  // recomputed from the level table for the reduced table
  ASSERT_TRUE(GenerSes(s, true, 60, "", "", "", &results_));
  ExpectGolden("reduced");
  EXPECT_EQ(results_.printed, (std::vector<bool>{false, true, true}));
  EXPECT_EQ(ReadFile(kReportWorkDef),
            DefLine(3, kStockColumns[2]) + "\r\n" + DefLine(1, kStockColumns[0]) + "\r\n");
  // The level-2 label covers the quantity before it, as every label covers the cells before its
  // column; the total label is not laid over the leading total, which it would turn into 7,75.
  const std::string text = ReadFile(kReport);
  EXPECT_NE(text.find("\r\nS ********* Material   \r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\n    147,75            \r\n"), std::string::npos);
  EXPECT_EQ(text.find("Celkem"), std::string::npos);
}

// The report's totals are exact decimals: 10000000000000,00 plus fifty times 0,01 is
// 10000000000000,50 (added in binary, each 0,01 became 0,009765625 and the total ...,49).
TEST_F(GeneratorTest, TotalsAreExactDecimals) {
  const std::vector<Col> cols = {{10, "Material", "Material", "PM"}, {20, "Castka", "Castka", "N2"}};
  std::vector<std::vector<std::string>> rows = {{"M001", "10000000000000,00"}};
  for (int i = 0; i < 50; ++i) rows.push_back({"M001", "0,01"});
  MakeTable(cols, rows);
  ReportSettings s = Settings();
  Level(s, 1, "A", "", "");
  ASSERT_TRUE(GenerSes(s, false, 200, "", "", "", &results_));
  const std::string text = ReadFile(kReport);
  EXPECT_NE(text.find("10000000000000,50"), std::string::npos) << text;
  EXPECT_EQ(text.find("10000000000000,49"), std::string::npos);
}

TEST_F(GeneratorTest, TableThatDoesNotMatchItsDef) {
  MakeTable(kStockColumns, StockRows());
  PutFile(kReport, "previous");
  // One field more in the Def.
  PutFile(kDef, DefLine(1, kStockColumns[0]) + "\r\n" + DefLine(2, kStockColumns[1]) + "\r\n" +
                    DefLine(3, kStockColumns[2]) + "\r\n" + DefLine(4, kStockColumns[2]) + "\r\n");
  EXPECT_FALSE(GenerSes(Settings(), true, 60, "", "", "", &results_));
  ASSERT_EQ(port_.texts().size(), 1u);
  EXPECT_EQ(port_.texts()[0],
            "C:\\A_Run\\Work\\Sklad.Cds:     3\rC:\\A_Run\\Work\\Sklad.Def:     4\r\r"
            "Skutecny pocet slov vety se nerovna poctu slov vypocitanemu !");
  // The same count, another width.
  const Col wider{12, "Mnozstvi", "Mnozstvi", "N2"};
  PutFile(kDef, DefLine(1, kStockColumns[0]) + "\r\n" + DefLine(2, kStockColumns[1]) + "\r\n" +
                    DefLine(3, wider) + "\r\n");
  EXPECT_FALSE(GenerSes(Settings(), true, 60, "", "", "", &results_));
  ASSERT_EQ(port_.texts().size(), 2u);
  EXPECT_EQ(port_.texts()[1],
            "C:\\A_Run\\Work\\Sklad.Cds:    40\rC:\\A_Run\\Work\\Sklad.Def:    42\r\r"
            "Skutecna delka vety se nerovna delce vety vypoctene !");
  EXPECT_EQ(ReadFile(kReport), "previous");
}

TEST_F(GeneratorTest, NarrowReportKeepsItsHeader) {
  MakeTable({{3, "Kod", "Kod", "PM"}}, {{"A"}, {"B"}});
  ASSERT_TRUE(GenerSes(Settings(), true, 60, "", "", "", &results_));
  EXPECT_EQ(ReadFile(kReport), "\r\nSklad  STR:    1\r\n\r\nKod\r\n\r\n\r\nA  \r\nB  \r\n");
  EXPECT_EQ(results_.report_width, 3);
}

TEST_F(GeneratorTest, DeepestLevelBeyondTheColumnsIsLimited) {
  MakeTable(kStockColumns, StockRows());
  ReportSettings s = Settings();
  Level(s, 1, "A", "", "");
  Level(s, 7, "", "", "A");
  ASSERT_TRUE(GenerSes(s, true, 16, "", "", "", &results_));
  s.levels[7] = {};
  s.deepest_level = 1;
  const std::string first = ReadFile(kReport);
  ASSERT_TRUE(GenerSes(s, true, 16, "", "", "", &results_));
  EXPECT_EQ(first, ReadFile(kReport));
}

}  // namespace
}  // namespace zorw
