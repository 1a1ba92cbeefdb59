// The listings of the menus "Prehlady" and "Tabulky" on a small store: inventory list and regleta
// rows and order at each level, the reports of their table screens byte for byte, the stock cards'
// unit check, material prefix and period range, the overview tables and the write-back of edited
// opening balances.
#include "stock/stock_reports.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>

#include "common/copies.h"
#include "common/messages.h"
#include "common/text_helpers.h"
#include "platform/file_lock.h"
#include "platform/file_system.h"
#include "stock/listing_tables.h"
#include "stock/stock_overviews.h"
#include "stock/stock_reports_fixture.h"
#include "tables/cds_proc.h"
#include "tables/table.h"
#include "tables/table_scan.h"

namespace zorw::testing {
namespace {

const char* kReport = "C:\\A_Run\\Sestavy\\SZorWork.Ses";

class StockReportsTest : public StockReportsFixture {
 protected:
  std::string ReportText() { return ReadHost(map_.map() + "/c/A_Run/Sestavy/SZorWork.Ses"); }
  std::string ReportHost() { return map_.map() + "/c/A_Run/Sestavy/SZorWork.Ses"; }
  void SetUp() override {
    StockReportsFixture::SetUp();
    std::filesystem::create_directories(map_.map() + "/c/A_Run/Sestavy");
  }
};

// Trimmed texts of one column of a table (1-based).
std::vector<std::string> Column(const std::vector<Row>& rows, int column) {
  std::vector<std::string> values;
  for (const Row& row : rows) values.push_back(Trim(row[static_cast<size_t>(column) - 1]));
  return values;
}

// ---- inventory list ----

struct InventoryCase {
  ListLevel level;
  bool groups;
  std::vector<std::string> materials;  // per row
  const char* title;
  const char* golden;
};

class InventoryTest : public StockReportsTest, public ::testing::WithParamInterface<InventoryCase> {};

TEST_P(InventoryTest, RowsOrderTitleAndReport) {
  const InventoryCase& c = GetParam();
  WriteStore();
  InventoryList list;
  ASSERT_TRUE(list.Compute(c.level, c.groups)) << ::testing::PrintToString(port_.texts());
  EXPECT_EQ(list.title(), c.title);
  const std::vector<Row> rows = ReadTable(kZorWorkCds);
  ASSERT_EQ(rows.size(), c.materials.size());
  std::vector<std::string> materials;
  // The material code is the only 12-character column of the reduced table.
  for (const Row& row : rows) {
    std::string material;
    for (const std::string& cell : row) {
      if (cell.size() == 12 && material.empty()) material = cell;
    }
    materials.push_back(material);
  }
  EXPECT_EQ(materials, c.materials);
  // No material issued completely: 200000000001 of unit 02 21 01 has no row.
  EXPECT_EQ(std::count(materials.begin(), materials.end(), "200000000001"), 0);
  ASSERT_TRUE(WriteListingReport(list.Report(), kReport));
  ExpectGolden(ReportHost(), c.golden);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, InventoryTest,
    ::testing::Values(
        InventoryCase{ListLevel::Podnik,
                      false,
                      {"120000000001", "120000000001", "120000000002", "120000000003", "130000000001"},
                      "Inventurni soupis za 01 v obdobi 17 05",
                      "inventory_podnik"},
        InventoryCase{ListLevel::Podnik,
                      true,
                      {"120000000002", "130000000001", "120000000001", "120000000001", "120000000003"},
                      "Inventurni soupis za 01 v obdobi 17 05",
                      "inventory_podnik_groups"},
        InventoryCase{ListLevel::Zavod,
                      false,
                      {"120000000001", "120000000002", "120000000003", "130000000001", "120000000001"},
                      "Inventurni soupis podle zavodu v obdobi 17 05",
                      "inventory_zavod"},
        InventoryCase{ListLevel::Zavod,
                      true,
                      {"120000000002", "130000000001", "120000000001", "120000000003", "120000000001"},
                      "Inventurni soupis podle zavodu v obdobi 17 05",
                      "inventory_zavod_groups"}),
    [](const auto& info) { return std::string(info.param.golden); });

TEST_F(StockReportsTest, InventoryByCompanyAndGroupPagesPerCompanyOnly) {
  WriteStore();
  InventoryList list;
  ASSERT_TRUE(list.Compute(ListLevel::Zavod, true));
  const TableShow report = list.Report();
  EXPECT_EQ(report.sum_columns, (std::vector<int>{1, 2}));
  EXPECT_EQ(report.page_columns, (std::vector<int>{1}));
  EXPECT_EQ(list.Show().sum_columns, (std::vector<int>{1}));
  ASSERT_TRUE(WriteListingReport(report, kReport));
  const std::string text = ReportText();
  // Two companies: one page break; subtotals per group of company 01 (001 and 002) and of company
  // 02 (002), and per company.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 1);
  size_t group_totals = 0, company_totals = 0;
  for (size_t at = text.find("\r\nS "); at != std::string::npos; at = text.find("\r\nS ", at + 1)) {
    ++group_totals;
  }
  for (size_t at = text.find("\r\nZav   "); at != std::string::npos; at = text.find("\r\nZav   ", at + 1)) {
    ++company_totals;
  }
  EXPECT_EQ(group_totals, 3u) << text;
  EXPECT_EQ(company_totals, 2u) << text;
  // The page break comes after company 01's total, before company 02's rows.
  const size_t page = text.find('\f');
  EXPECT_LT(text.rfind("\r\nZav   ", page), page);
  EXPECT_EQ(text.find("\r\n02  002  120000000001"), text.find("\r\n02  ", page));
}

// ---- regleta ----

TEST_F(StockReportsTest, RegletaKeepsOpeningMovementsAndCurrentRowsPerMaterial) {
  WriteStore();
  Regleta regleta;
  ASSERT_TRUE(regleta.Compute(ListLevel::Podnik));
  EXPECT_EQ(regleta.title(), "Regleta za 01 v obdobi 17 05");
  const std::vector<Row> rows = ReadTable(kZorWorkCds);
  // Columns: 1 material, 2 name, 3 class, 4-6 unit, then the others; 12 the document text.
  std::vector<std::string> lines;
  for (const Row& row : rows) {
    lines.push_back(Trim(row[0]) + " " + row[3] + row[4] + row[5] + " " + Trim(row[11]) + " " +
                    Trim(row[21]));
  }
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "120000000001 011101 Poc.stav 10,000", "120000000001 011101 Doklad 2,000",
                       "120000000001 011101 Akt.stav 12,000", "120000000001 022101 Poc.stav 4,000",
                       "120000000001 022101 Doklad 1,000", "120000000001 022101 Akt.stav 3,000",
                       "120000000002 011201 Poc.stav 8,000", "120000000002 011201 Akt.stav 8,000",
                       "120000000003 011201 Doklad 6,000", "120000000003 011201 Akt.stav 6,000",
                       "130000000001 011101 Poc.stav 5,000", "130000000001 011101 Doklad 1,000",
                       "130000000001 011101 Akt.stav 4,000", "200000000001 022101 Poc.stav 3,000",
                       "200000000001 022101 Doklad 3,000"}));
  ASSERT_TRUE(WriteListingReport(regleta.Show(), kReport));
  ExpectGolden(ReportHost(), "regleta_podnik");
}

TEST_F(StockReportsTest, RegletaWithoutMovementsGivesEqualOpeningAndCurrentRows) {
  WriteOpening();
  Regleta regleta;
  ASSERT_TRUE(regleta.Compute(ListLevel::Stredisko));
  const std::vector<Row> rows = ReadTable(kZorWorkCds);
  ASSERT_EQ(rows.size(), 10u);
  // Columns: 1-3 unit, 4 material; pairs of "Poc.stav" and "Akt.stav" with the same quantity.
  for (size_t i = 0; i < rows.size(); i += 2) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Trim(rows[i][11]), "Poc.stav");
    EXPECT_EQ(Trim(rows[i + 1][11]), "Akt.stav");
    EXPECT_EQ(rows[i][3], rows[i + 1][3]);
    EXPECT_EQ(rows[i][21], rows[i + 1][21]);
  }
}

TEST_F(StockReportsTest, RegletaTotalsOnlyCurrentBalancesAtEveryLevel) {
  WriteStore();
  for (ListLevel level : {ListLevel::Podnik, ListLevel::Zavod, ListLevel::Sprava, ListLevel::Stredisko}) {
    SCOPED_TRACE(static_cast<int>(level));
    Regleta regleta;
    ASSERT_TRUE(regleta.Compute(level));
    const TableShow show = regleta.Show();
    EXPECT_EQ(show.filter_column, 12);
    EXPECT_EQ(show.filter_text, "Akt.stav");
    EXPECT_EQ(show.blank_columns, (std::vector<int>{static_cast<int>(level) + 2}));
    ASSERT_TRUE(WriteListingReport(show, kReport));
    const std::string text = ReportText();
    // The grand total is the sum of the current balances: 12 + 3 + 8 + 6 + 4 = 33 pieces, 381,00.
    const size_t total = text.rfind("Celkem");
    ASSERT_NE(total, std::string::npos) << text;
    const std::string line = text.substr(total, text.find("\r\n", total) - total);
    EXPECT_NE(line.find("33,000"), std::string::npos) << line;
    EXPECT_NE(line.find("381,00"), std::string::npos) << line;
  }
}

// The regleta's table is built in one pass; it must equal what the chain of work tables gives:
// StObSpoj, StNove, StOb "Akt.stav" appended, reduced to fields 3-26, sorted by the level's keys.
struct OnePassCase {
  const char* name;
  bool opening, movements;
  int extra_rows;       // opening-balance rows added, to pass the 500 items of a generated document
  int extra_movements;  // movement rows added, with keys equal across the file's halves
};

class OnePassTest : public StockReportsTest, public ::testing::WithParamInterface<OnePassCase> {
 protected:
  // The case's opening balance and movement files (either may be missing).
  void WriteFiles(const OnePassCase& c) {
    if (c.opening) {
      WriteOpening();
      std::vector<Row> rows = ReadTable(kOpening);
      for (int i = 0; i < c.extra_rows; ++i) {
        rows.push_back(Balance(IntTextZ(300000000000 + i % 700, 12), i % 3, 10, i % 2 ? "011101" : "022101"));
      }
      rows.push_back(Row(13, ""));  // a blank row: its key is blank
      WriteTable(kOpening, ZorSDefPath(), rows);
    }
    if (c.movements) {
      WriteMay();
      std::vector<Row> rows = ReadTable(kMay);
      for (int i = 0; i < c.extra_movements; ++i) {
        rows.push_back(Movement(i % 3 ? "110" : "520", IntTextZ(120000000000 + i % 400, 12), i % 5 + 1, 10,
                                i % 2 ? "011101" : "022101", IntTextZ(i % 97 + 1, 5)));
      }
      if (c.extra_movements > 0) rows.insert(rows.begin() + c.extra_movements / 2, Row(26, ""));
      WriteTable(kMay, ZorODefPath(), rows);
    }
  }
};
class RegletaOnePassTest : public OnePassTest {};

TEST_P(RegletaOnePassTest, EqualsTheChainOfWorkTables) {
  const OnePassCase& c = GetParam();
  WriteFiles(c);
  // The joined table of the chain, the same for every level.
  const char* joined = "C:\\A_Run\\Work\\Joined.Cds";
  TZorProc& proc = ZorProc();
  proc.StObSpoj(kOpening, kZorWork1Cds, kMay);
  proc.StNove(kOpening, kZorWork2Cds, kMay);
  proc.StOb(kZorWork2Cds, kTextCurrent, kZorWork3Cds);
  CdsProc().AppendCds(kZorWork3Cds, kZorWork1Cds);
  ASSERT_EQ(CopyOneFile(kZorWork1Cds, joined, true), kCopyOk);
  const std::vector<int> keys[4] = {
      {13, 14, 15, 1, 2, 3}, {1, 13, 14, 15, 2, 3}, {1, 2, 13, 14, 15, 3}, {1, 2, 3, 13, 14, 15}};
  // A large file is checked at one level: which half a row is read in does not depend on the keys.
  const bool large = c.extra_rows + c.extra_movements >= static_cast<int>(kScanHalvesFrom);
  for (int level = large ? 1 : 0; level < (large ? 2 : 4); ++level) {
    SCOPED_TRACE(level);
    ASSERT_TRUE(ReduceAndSort(joined, ZorODefPath(), {3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                                                      15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26},
                              keys[level]));
    const std::vector<Row> chain = ReadTable(kZorWorkCds);
    const std::string chain_def = ReadHost(map_.map() + "/c/A_Run/Work/ZorWork.Def");
    ASSERT_EQ(BuildRegletaTable(kOpening, kMay, keys[level], kZorWorkCds), OnePass::Built);
    EXPECT_EQ(ReadTable(kZorWorkCds), chain);
    EXPECT_EQ(ReadHost(map_.map() + "/c/A_Run/Work/ZorWork.Def"), chain_def);
    EXPECT_EQ(chain.empty(), !c.opening && !c.movements);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, RegletaOnePassTest,
    ::testing::Values(
        OnePassCase{"both", true, true, 0, 0}, OnePassCase{"bothWithThreeDocuments", true, true, 1200, 0},
        // an opening balance large enough to be read in two halves
        OnePassCase{"bothReadInHalves", true, true, static_cast<int>(kScanHalvesFrom) + 1200, 0},
        // movements read in two halves, each half's keys sorted by its reader
        OnePassCase{"movementsReadInHalves", true, true, 0, static_cast<int>(kScanHalvesFrom) + 700},
        OnePassCase{"openingOnly", true, false, 0, 0}, OnePassCase{"movementsOnly", false, true, 0, 0},
        OnePassCase{"neither", false, false, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The inventory list's table is built in one pass when both files exist; it must equal what the chain
// of work tables gives: StNove, reduced to fields 3-13, sorted by the level's keys. Without either
// file the one pass leaves the listing to the work tables.
class InventoryOnePassTest : public OnePassTest {};

TEST_P(InventoryOnePassTest, EqualsTheChainOfWorkTables) {
  const OnePassCase& c = GetParam();
  WriteFiles(c);
  const std::vector<int> keys[4] = {
      {4, 5, 6, 1, 2, 3}, {1, 4, 5, 6, 2, 3}, {1, 2, 4, 5, 6, 3}, {1, 2, 3, 4, 5, 6}};
  const bool large = c.extra_rows + c.extra_movements >= static_cast<int>(kScanHalvesFrom);
  for (int level = large ? 1 : 0; level < (large ? 2 : 4); ++level) {
    for (const bool groups : {false, true}) {
      SCOPED_TRACE(std::to_string(level) + (groups ? " by groups" : ""));
      std::vector<int> level_keys = keys[level];
      if (groups) level_keys.insert(level_keys.begin() + level, 7);
      ZorProc().StNove(kOpening, kZorWork1Cds, kMay);
      ASSERT_TRUE(
          ReduceAndSort(kZorWork1Cds, ZorSDefPath(), {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}, level_keys));
      const std::vector<Row> chain = ReadTable(kZorWorkCds);
      const std::string chain_def = ReadHost(map_.map() + "/c/A_Run/Work/ZorWork.Def");
      DeleteFileQuiet(kZorWorkCds);
      const OnePass built = BuildInventoryTable(kOpening, kMay, level_keys, kZorWorkCds);
      if (!c.opening || !c.movements) {
        EXPECT_EQ(built, OnePass::OtherLayout);
        continue;
      }
      ASSERT_EQ(built, OnePass::Built) << ::testing::PrintToString(port_.texts());
      EXPECT_EQ(ReadTable(kZorWorkCds), chain);
      EXPECT_EQ(ReadHost(map_.map() + "/c/A_Run/Work/ZorWork.Def"), chain_def);
      EXPECT_FALSE(chain.empty());
    }
  }
  EXPECT_TRUE(port_.texts().empty()) << ::testing::PrintToString(port_.texts());
}

INSTANTIATE_TEST_SUITE_P(Files, InventoryOnePassTest,
                         ::testing::Values(OnePassCase{"both", true, true, 0, 0},
                                           OnePassCase{"bothWithMoreRows", true, true, 1200, 900},
                                           OnePassCase{"bothReadInHalves", true, true,
                                                       static_cast<int>(kScanHalvesFrom) + 1200, 0},
                                           OnePassCase{"movementsReadInHalves", true, true, 0,
                                                       static_cast<int>(kScanHalvesFrom) + 700},
                                           OnePassCase{"openingOnly", true, false, 0, 0},
                                           OnePassCase{"movementsOnly", false, true, 0, 0},
                                           OnePassCase{"neither", false, false, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// A movement file with a field wider than its output field cannot be kept as output records whole:
// the one pass leaves it to the work tables.
TEST_F(StockReportsTest, MovementsWiderThanTheRegletasFieldsAreLeftToTheWorkTables) {
  WriteOpening();
  std::string def = ReadHost(d_ + "/QZorW/DefSoub/ZorO.Def");
  const size_t material = def.find(" 12  15.");
  ASSERT_NE(material, std::string::npos);
  def.replace(material, 3, " 20");
  std::ofstream(d_ + "/QZorW/DefSoub/Wide.Def", std::ios::binary) << def;
  WriteTable(kMay, "D:\\QZorW\\DefSoub\\Wide.Def", {Movement("110", "12000000000123456", 2, 30)});
  EXPECT_EQ(BuildRegletaTable(kOpening, kMay, {1, 13, 14, 15, 2, 3}, kZorWorkCds), OnePass::OtherLayout);
  EXPECT_TRUE(port_.texts().empty()) << ::testing::PrintToString(port_.texts());
}

// ---- stock cards ----

TEST_F(StockReportsTest, StockCardsRefuseUnitsNotGivenFromTheTop) {
  WriteStore();
  struct Case {
    const char *company, *administration, *centre;
    bool ok;
  };
  for (const Case& c :
       {Case{"  ", "11", "  ", false}, Case{"01", "  ", "01", false}, Case{"", "", "01", false},
        Case{"01", "11", "01", true}, Case{"01", "", "", true}, Case{"", "", "", true}}) {
    SCOPED_TRACE(std::string(c.company) + "|" + c.administration + "|" + c.centre);
    port_.Clear();
    StockCardRequest request = InitialStockCardRequest();
    request.company = c.company;
    request.administration = c.administration;
    request.centre = c.centre;
    StockCards cards;
    EXPECT_EQ(cards.Compute(request), c.ok);
    EXPECT_EQ(port_.Saw("Chybne zadane organizacni jednotky !"), !c.ok);
    if (!c.ok) {
      EXPECT_FALSE(FileExistsQuiet(kZorWorkCds));
    }
  }
}

TEST_F(StockReportsTest, StockCardsOfAMaterialPrefixListEveryMaterialBeginningWithIt) {
  WriteStore();
  StockCardRequest request = InitialStockCardRequest();
  request.company = request.administration = request.centre = "";
  request.material = "12";
  request.from = "1705";
  StockCards cards;
  ASSERT_TRUE(cards.Compute(request));
  const std::vector<Row> rows = ReadTable(kZorWorkCds);
  const std::vector<std::string> materials = Column(rows, 1);
  EXPECT_EQ(std::set<std::string>(materials.begin(), materials.end()),
            (std::set<std::string>{"120000000001", "120000000003"}));
  EXPECT_EQ(materials.size(), 3u);
  // Issues are negative: 530 of 1 piece in 02 21 01.
  EXPECT_EQ(cards.Show().sum_columns, (std::vector<int>{3}));
}

TEST_F(StockReportsTest, StockCardsFrom0000CollectEveryMovementFileFromYear00On) {
  WriteStore();
  StockCardRequest request = InitialStockCardRequest();
  EXPECT_EQ(request.from, "0000");
  EXPECT_EQ(request.to, "1705");
  EXPECT_EQ(request.company + request.administration + request.centre, "011101");
  request.company = request.administration = request.centre = "";
  StockCards cards;
  ASSERT_TRUE(cards.Compute(request));
  const std::vector<Row> rows = ReadTable(kZorWorkCds);
  // Columns 7 and 8 are year and month (keys 15, 16, 23, 3, 4, 5, 1, 2, ...).
  std::set<std::string> periods;
  for (const Row& row : rows) periods.insert(row[6] + row[7]);
  EXPECT_EQ(periods, (std::set<std::string>{"0001", "1612", "1704", "1705"}));
  EXPECT_EQ(rows.size(), 8u);
}

TEST_F(StockReportsTest, StockCardsOfOneCompanyReport) {
  WriteStore();
  StockCardRequest request = InitialStockCardRequest();
  request.administration = request.centre = "";
  StockCards cards;
  ASSERT_TRUE(cards.Compute(request));
  const std::vector<Row> rows = ReadTable(kZorWorkCds);
  for (const Row& row : rows) EXPECT_EQ(row[0], "01");
  EXPECT_EQ(cards.Show().sum_columns, (std::vector<int>{4}));
  EXPECT_EQ(cards.Show().header2, "Skladove karty");
  ASSERT_TRUE(WriteListingReport(cards.Show(), kReport));
  ExpectGolden(ReportHost(), "stock_cards_company");
}

TEST_F(StockReportsTest, MaterialListLeavesOutMaterialsNettingToZero) {
  WriteMay();
  ASSERT_TRUE(StockCards::MaterialList("1705", "1705"));
  // 200000000001 was received nowhere in May and issued 3: it stays (-3); a material received and
  // issued alike would vanish.
  WriteTable(kMay, ZorODefPath(),
             {Movement("110", "120000000001", 2, 30), Movement("510", "120000000001", 2, 30),
              Movement("110", "130000000001", 1, 10)});
  ASSERT_TRUE(StockCards::MaterialList("1705", "1705"));
  const std::vector<Row> rows = ReadTable(kZorWorkCds);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(Trim(rows[0][0]), "130000000001");
}

// ---- overviews ----

TEST_F(StockReportsTest, OverviewsShowTheirTablesUnderTheirTitles) {
  WriteStore();
  struct Case {
    Overview kind;
    bool negate;
    const char* title;
    size_t rows;
    int fields;
  };
  for (const Case& c :
       {Case{Overview::Stavy, false, "Prehled stavu", 5, 13},
        Case{Overview::Obraty, false, "Prehled obratu", 5, 26},
        Case{Overview::ObratyOdDo, true, "Prehled obratu za obdobie 1612-1705", 7, 26},
        Case{Overview::StavyObraty, true, "Prehled stavu a obratov za obdobie 1705-1705", 10, 26},
        Case{Overview::AktStavy, false, "Prehled aktualnich stavu v obdobi 17 05", 5, 13}}) {
    SCOPED_TRACE(c.title);
    OverviewTable table;
    ASSERT_TRUE(ComputeOverview(c.kind, c.negate, "1612", "1705", &table));
    EXPECT_EQ(table.title, c.title);
    EXPECT_EQ(ReadTable(table.table_file).size(), c.rows);
    EXPECT_EQ(FieldCountOf(table.table_file), c.fields);
  }
  // The sign question: issues negated or left as stored.
  for (bool negate : {false, true}) {
    OverviewTable table;
    ASSERT_TRUE(ComputeOverview(Overview::Obraty, negate, "", "", &table));
    const std::vector<Row> rows = ReadTable(table.table_file);
    EXPECT_EQ(Trim(rows[1][23]), negate ? "-1,000" : "1,000");
    EXPECT_EQ(Trim(rows[0][23]), "2,000");
  }
  EXPECT_TRUE(OverviewAsksSigns(Overview::StavyObraty));
  EXPECT_FALSE(OverviewAsksSigns(Overview::AktStavy));
}

TEST_F(StockReportsTest, OverviewOfAMissingFileIsReported) {
  OverviewTable table;
  EXPECT_FALSE(ComputeOverview(Overview::Stavy, false, "", "", &table));
  EXPECT_TRUE(port_.Saw("170401ZorS.Cds"));
  // The current balances of nothing are an empty table.
  EXPECT_TRUE(ComputeOverview(Overview::AktStavy, false, "", "", &table));
  EXPECT_TRUE(ReadTable(table.table_file).empty());
}

// ---- editing the opening balances ----

TEST_F(StockReportsTest, EditedOpeningBalancesLoseBlankRowsAndAreWrittenBackSorted) {
  WriteOpening();
  OpeningBalanceEdit edit;
  TableShow show;
  ASSERT_TRUE(edit.Prepare(&show));
  EXPECT_TRUE(show.editable);
  EXPECT_EQ(show.def_file, ZorSDefPath());
  // The screen's edits: a blank row and a row that belongs before the others.
  {
    CdsTable table("Edit");
    table.SetFileName(show.table_file);
    ASSERT_TRUE(table.Open());
    table.Append();
    table.Post();
    Row early = Balance("100000000001", 1, 1, "010101");
    table.Append();
    for (size_t i = 0; i < early.size(); ++i) table.SetString(static_cast<int>(i) + 1, early[i]);
    table.Post();
    ASSERT_TRUE(table.Close());
  }
  ASSERT_TRUE(edit.WriteBack());
  const std::vector<Row> rows = ReadTable(kOpening);
  ASSERT_EQ(rows.size(), 6u);
  std::vector<std::string> keys;
  for (const Row& row : rows) {
    std::string key;
    for (int f = 0; f < 8; ++f) key += row[static_cast<size_t>(f)];
    EXPECT_FALSE(IsBlank(key));
    keys.push_back(key);
  }
  EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
  EXPECT_EQ(Trim(rows[0][5]), "100000000001");
}

TEST_F(StockReportsTest, OpeningBalancesAreCreatedWhenMissingAndWrittenOnlyUnderTheLock) {
  OpeningBalanceEdit edit;
  TableShow show;
  ASSERT_TRUE(edit.Prepare(&show));
  EXPECT_TRUE(FileExistsQuiet(kOpening));
  EXPECT_TRUE(ReadTable(kOpening).empty());
  WriteTable(show.table_file, ZorSDefPath(), {Balance("120000000001", 1, 2)});
  // Another workstation writing the file: the write-back waits, is given up and changes nothing.
  FileWriterLock other;
  ASSERT_EQ(other.TryLock(kOpening), 0);
  EXPECT_FALSE(edit.WriteBack());
  EXPECT_TRUE(ReadTable(kOpening).empty());
  other.Unlock();
  EXPECT_TRUE(edit.WriteBack());
  EXPECT_EQ(ReadTable(kOpening).size(), 1u);
}

}  // namespace
}  // namespace zorw::testing
