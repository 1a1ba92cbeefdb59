// Document entry on a demo disk, as the batch tool and the document window use it: header defaults,
// items in the rows they name, the blank amount, the overdraw check summed per material and computed
// without the document's own earlier rows, and refusals that name line and field and save nothing.
#include "stock/doc_entry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>

#include "common/data_disk.h"
#include "common/text_helpers.h"
#include "config/data_names.h"
#include "config/organisation.h"
#include "config/period_state.h"
#include "platform/clock.h"
#include "platform/scripted_port.h"
#include "platform/temp_drive_map.h"
#include "stock/doc_columns.h"
#include "support/batch_run.h"
#include "support/demo_batch_fixture.h"
#include "support/table_reader.h"
#include "tables/table.h"
#include "tables/table_rows.h"

namespace zorw::testing {
namespace {

class DocumentEntryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ostringstream out, err;
    ASSERT_EQ(RunBatchWith({"--drives", map_.map(), "--today", "15.05.2017"}, MakeDemoArgs(60, 40), out, err),
              0)
        << err.str();
    std::filesystem::create_directories(map_.map() + "/c/A_Run/Work");
    // After the batch run, which leaves the default port behind.
    SetPort(&port_);
    SetClock(&clock_);
    SetDataRoot("D:");
    ReadInitFile();
    LoadPeriod();
    // A material that unit 01 11 01 holds at least 2 of at the start of the period.
    for (const Row& row : ReadTable(BalanceFileName(CurrentPeriod().period))) {
      if (row[2] + row[3] + row[4] == "011101" && TextToFloat(row[kStockQuantity]) >= 2) {
        material_ = TrimRight(row[kStockMaterial]);
        held_ = TextToFloat(row[kStockQuantity]);
        break;
      }
    }
    ASSERT_FALSE(material_.empty());
  }
  void TearDown() override {
    SetClock(nullptr);
    SetPort(nullptr);
  }

  // One line of a document of unit 01 11 01: header cells (number, type) and one item.
  static DocumentEntryLine Line(int line, const std::string& number, const std::string& type,
                                const std::string& row, const std::string& material, const std::string& price,
                                const std::string& quantity, const std::string& amount = "") {
    Row values = {"", "", "01", "11", "01", number, type, "01", "11", "02", "Doklad", "", ""};
    Row item(13, "");
    item[kItemRow] = row;
    item[kItemMaterial] = material;
    item[kItemPrice] = price;
    item[kItemQuantity] = quantity;
    item[kItemAmount] = amount;
    values.insert(values.end(), item.begin(), item.end());
    return DocumentEntryLine{line, values};
  }
  std::vector<Row> Movements() const { return ReadTable(MovementFileName(CurrentPeriod().period)); }

  TempDriveMap map_;
  ScriptedPort port_;
  FixedClock clock_{LocalDateTime{2017, 5, 15, 10, 0, 0}};
  std::string material_;
  double held_ = 0;
};

// Each entry refreshes the workstation's code lists: an unchanged list is not written again, the
// Konta list is built again only when one of its sources changed, and a change reaches the copies.
TEST_F(DocumentEntryTest, TheWorkstationsListsAreWrittenAgainOnlyWhenTheirSourcesChange) {
  const std::string local_konta = "C:\\A_Run\\Aplikace\\QZorW\\Cisel\\Konta.Cds";
  const std::string local_mater = "C:\\A_Run\\Aplikace\\QZorW\\Cisel\\Mater.Cds";
  // The file's whole stamp: a file written again may get the inode number its predecessor freed.
  const auto stamp = [](const std::string& path) { return StampOf(path).Text(); };
  const auto codes = [](const std::string& path) {
    std::vector<std::string> found;
    for (const Row& row : ReadTable(path)) found.push_back(TrimRight(row[0]));
    return found;
  };
  const auto append = [](const std::string& path, const std::string& code) {
    CdsTable table("Test");
    table.SetFileName(path);
    ASSERT_TRUE(table.Open());
    table.Append();
    table.SetString(1, code);
    table.SetString(2, "Novy");
    table.Post();
    ASSERT_TRUE(table.Close());
  };
  DocumentEntryRequest request;
  request.lines = {Line(1, "", "100", "0001", material_, "10", "3")};
  ASSERT_TRUE(PutDocument(request).saved);
  const std::string konta = stamp(local_konta), mater = stamp(local_mater);
  ASSERT_NE(konta, "");
  ASSERT_TRUE(PutDocument(request).saved);
  EXPECT_EQ(stamp(local_konta), konta);
  EXPECT_EQ(stamp(local_mater), mater);

  append(PelorSuppliersFileName(), "99999");
  append(MaterFileName(), "ZZ1");
  ASSERT_TRUE(PutDocument(request).saved);
  EXPECT_NE(stamp(local_konta), konta);
  EXPECT_NE(stamp(local_mater), mater);
  const std::vector<std::string> konta_codes = codes(local_konta), mater_codes = codes(local_mater);
  EXPECT_EQ(std::count(konta_codes.begin(), konta_codes.end(), "99999"), 1);
  EXPECT_EQ(std::count(mater_codes.begin(), mater_codes.end(), "ZZ1"), 1);

  // A list changed on the workstation is built again from its sources.
  append(local_konta, "88888");
  ASSERT_TRUE(PutDocument(request).saved);
  const std::vector<std::string> rebuilt = codes(local_konta);
  EXPECT_EQ(std::count(rebuilt.begin(), rebuilt.end(), "88888"), 0);
  EXPECT_EQ(std::count(rebuilt.begin(), rebuilt.end(), "99999"), 1);
}

TEST_F(DocumentEntryTest, ItemsGoToTheirRowsWithDefaultsAndTheBlankAmount) {
  DocumentEntryRequest request;
  request.lines = {Line(1, "", "100", "0002", material_, "10", "3"),
                   Line(2, "", "100", "0001", material_, "2", "1", "5")};
  const DocumentEntryResult result = PutDocument(request);
  ASSERT_TRUE(result.saved) << result.refusal;
  EXPECT_EQ(result.identification, "17 05 01 11 01 00001");
  const std::vector<Row> rows = Movements();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0][kDocYear], "17");
  EXPECT_EQ(rows[0][kDocMonth], "05");
  EXPECT_EQ(rows[0][kDocDate], "15.05.2017");
  EXPECT_EQ(rows[0][kDocFollowUp], "00000");
  EXPECT_EQ(rows[0][13 + kItemRow], "0001");
  EXPECT_EQ(Trim(rows[0][13 + kItemAmount]), "5,00");  // a given amount stays
  EXPECT_EQ(rows[1][13 + kItemRow], "0002");
  EXPECT_EQ(Trim(rows[1][13 + kItemAmount]), "30,00");  // price x quantity
  EXPECT_FALSE(IsBlank(rows[1][13 + kItemName]));       // from the material list
}

TEST_F(DocumentEntryTest, AnIssueIsCheckedPerMaterialAcrossItsItems) {
  // Each item alone fits the balance, both together do not: the second line is refused.
  DocumentEntryRequest request;
  request.lines = {Line(1, "", "510", "0001", material_, "", FloatTextPlain(16, 3, held_ - 1)),
                   Line(2, "", "510", "0002", material_, "", "2")};
  const DocumentEntryResult refused = PutDocument(request);
  EXPECT_FALSE(refused.saved);
  EXPECT_NE(refused.refusal.find("Radek 2, pole Mnoz:  "), std::string::npos) << refused.refusal;
  EXPECT_TRUE(Movements().empty());

  // All of it in one item is taken.
  request.lines = {Line(1, "00007", "510", "0001", material_, "", FloatTextPlain(16, 3, held_))};
  ASSERT_TRUE(PutDocument(request).saved);
  // Entered again, the document's own earlier rows are not counted against the balance: the whole
  // balance may be taken again (the overwrite question answered yes), but not more.
  port_.Script({Answer::Yes});
  const DocumentEntryResult again = PutDocument(request);
  ASSERT_TRUE(again.saved) << again.refusal;
  EXPECT_TRUE(port_.Saw("Doklad s touto identifikaci jiz existuje ! Ma byt prepsan ?"));
  EXPECT_EQ(Movements().size(), 1u);
  request.lines = {Line(1, "00007", "510", "0001", material_, "", FloatTextPlain(16, 3, held_ + 1))};
  EXPECT_FALSE(PutDocument(request).saved);
  // Another issue finds nothing left.
  request.lines = {Line(1, "", "510", "0001", material_, "", "1")};
  const std::string nothing_left = PutDocument(request).refusal;
  EXPECT_EQ(nothing_left.rfind("Radek 1, pole ", 0), 0u) << nothing_left;
  EXPECT_EQ(Movements().size(), 1u);
}

TEST_F(DocumentEntryTest, RefusalsNameTheLineAndTheField) {
  struct Case {
    std::vector<DocumentEntryLine> lines;
    std::string message;
  };
  DocumentEntryLine other_header = Line(2, "", "100", "0002", material_, "1", "1");
  other_header.values[kDocText] = "Jiny";
  DocumentEntryLine short_line = Line(2, "", "100", "0002", material_, "1", "1");
  short_line.values.pop_back();
  const std::vector<Case> cases = {
      {{}, "Doklad neobsahuje zadnou polozku !"},
      {{Line(1, "", "100", "0001", material_, "1", "1"), short_line},
       "Radek 2: ocekavano 26 udaju, nalezeno 25 !"},
      {{Line(1, "", "100", "0001", material_, "1", "1"), other_header},
       "Radek 2, pole TextDokl:  hlavicka se lisi od prvniho radku !"},
      {{Line(3, "", "100", "0001", material_, "1", "1"), Line(4, "", "100", "0001", material_, "1", "1")},
       "Radek 4, pole Rad:  radek dokladu je zadan dvakrat:  0001"},
      {{Line(1, "", "100", "1001", material_, "1", "1")}, "Radek 1, pole Rad:  Chybne zadany udaj:  1001"},
      {{Line(1, "00000", "100", "0001", material_, "1", "1")},
       "Radek 1, pole CisDokl:  Nebylo zadane cislo dokladu !"},
  };
  for (const Case& c : cases) {
    DocumentEntryRequest request;
    request.lines = c.lines;
    const DocumentEntryResult result = PutDocument(request);
    EXPECT_FALSE(result.saved) << c.message;
    EXPECT_EQ(result.refusal, c.message);
  }
  EXPECT_TRUE(Movements().empty());
}

// Prices and quantities are read by the one number parser and kept in decimal: rounded half away
// from zero at the field's decimals (10,005 and 1,005 alike; 2,0015 and 1,0005 alike), never cut
// from the left, and the amount is price x quantity worked out in decimal (10,01 x 3 = 30,03).
TEST_F(DocumentEntryTest, PricesAndQuantitiesAreExactDecimalsNeverCut) {
  DocumentEntryRequest request;
  request.lines = {Line(1, "", "100", "0001", material_, "12345,67891", "1"),
                   Line(2, "", "100", "0002", material_, "1234567,891", "1"),
                   Line(3, "", "100", "0003", material_, "10,005", "3"),
                   Line(4, "", "100", "0004", material_, "1,005", "2,0015"),
                   Line(5, "", "100", "0005", material_, " 2.5 ", "1,0005")};
  const DocumentEntryResult result = PutDocument(request);
  ASSERT_TRUE(result.saved) << result.refusal;
  std::map<std::string, Row> by_row;
  for (const Row& row : Movements()) by_row[row[13 + kItemRow]] = row;
  ASSERT_EQ(by_row.size(), 5u);
  const auto item = [&](const char* row, int column) { return by_row[row][13 + column]; };
  EXPECT_EQ(item("0001", kItemPrice), "  12345,68");
  EXPECT_EQ(item("0002", kItemPrice), "1234567,89");
  EXPECT_EQ(item("0003", kItemPrice), "     10,01");
  EXPECT_EQ(Trim(item("0003", kItemAmount)), "30,03");
  EXPECT_EQ(item("0004", kItemPrice), "      1,01");
  EXPECT_EQ(Trim(item("0004", kItemQuantity)), "2,002");
  EXPECT_EQ(Trim(item("0004", kItemAmount)), "2,02");  // 1,01 x 2,002 = 2,02202
  EXPECT_EQ(Trim(item("0005", kItemPrice)), "2,50");
  EXPECT_EQ(Trim(item("0005", kItemQuantity)), "1,001");
  EXPECT_EQ(Trim(item("0005", kItemAmount)), "2,50");  // 2,50 x 1,001 = 2,5025
}

// A value that is no number, or whose whole part (or code) does not fit its field, is refused with
// the field's message and nothing is saved: it would be stored as another value.
TEST_F(DocumentEntryTest, NumbersAndCodesThatDoNotFitOrAreNoNumbersAreRefused) {
  const std::string refused =
      " - Udaj nebyl v ciselniku nalezen nebo chybna syntaxe nebo prekroceno mnozstvi !";
  struct Case {
    DocumentEntryLine line;
    std::string message;
  };
  const auto with_company = [&](const std::string& company) {
    DocumentEntryLine line = Line(1, "", "100", "0001", material_, "1", "1");
    line.values[kDocCompany] = company;
    line.values[7] = company;
    return line;
  };
  std::vector<Case> cases = {
      {with_company("101"), "Radek 1, pole Zav:  Chybne zadany udaj:  101"},
      {Line(1, "", "9110", "0001", material_, "1", "1"), "Radek 1, pole DruhPoh:  Chybne zadany udaj:  9110"},
      {Line(1, "", "100", "0001", material_, "12345678901", "1"),
       "Radek 1, pole Cena:  12345678901" + refused},
      {Line(1, "", "100", "0001", material_, "1.250,00", "1"), "Radek 1, pole Cena:  1.250,00" + refused},
      {Line(1, "", "100", "0001", material_, "abc", "1"), "Radek 1, pole Cena:  abc" + refused},
  };
  for (const char* quantity : {"1.000,5", "abc", "1e3", "0x10", "5,5,5", "nan", "--5", "12345678901234567"}) {
    cases.push_back({Line(1, "", "100", "0001", material_, "1", quantity),
                     std::string("Radek 1, pole Mnoz:  ") + quantity + refused});
  }
  cases.push_back(
      {Line(1, "", "100", "0001", material_, "1", "1", "1e3"), "Radek 1, pole Suma:  1e3" + refused});
  for (const Case& c : cases) {
    DocumentEntryRequest request;
    request.lines = {c.line};
    const DocumentEntryResult result = PutDocument(request);
    EXPECT_FALSE(result.saved) << c.message;
    EXPECT_EQ(result.refusal, c.message);
  }
  EXPECT_TRUE(Movements().empty());
}

}  // namespace
}  // namespace zorw::testing
