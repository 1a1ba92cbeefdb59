// The document's item checks work on the ZorO.Def the document holds: a report printed between two
// checks, or any other operation that reads another Def into the shared field model, changes nothing
// about how the next check normalises and refuses values. The unit's stock list of a save is the
// one the work files would give.
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "common/messages.h"
#include "common/text_helpers.h"
#include "config/data_names.h"
#include "platform/file_system.h"
#include "reports/ses_generator.h"
#include "stock/doc_document.h"
#include "stock/zor_proc.h"
#include "stock_fixture.h"
#include "tables/def_file.h"

namespace zorw::testing {
namespace {

// A table of two columns (a code and a count) with a Def of its own, nothing like ZorO.Def.
constexpr const char* kReportDef = "C:\\A_Run\\Work\\Pocty.Def";
constexpr const char* kReportTable = "C:\\A_Run\\Work\\Pocty.Cds";
constexpr const char* kReportFile = "C:\\A_Run\\Work\\Pocty.Ses";

std::string DefLine(int n, int width, const std::string& name, const std::string& type) {
  std::string line = IntText(width, 3) + " " + PadRight(IntText(n, 3) + ". " + name, 30) + Spaces(6);
  return PadRight(line + PadRight(name, 30) + type, 80) + "\r\n";
}

class DocumentCheckTest : public StockFixture {
 protected:
  void SetUp() override {
    StockFixture::SetUp();
    ASSERT_TRUE(doc_.Prepare());
    doc_.header = {"17", "05", "01", "11",     "01",         "00001", "100",
                   "01", "11", "01", "Prijem", "15.05.2017", "00000"};
    ASSERT_EQ(WriteFileAtomic(kReportDef, DefLine(1, 4, "Kod", "PM") + DefLine(2, 3, "Pocet", "N0")), 0);
    CdsTable table("Pocty");
    table.AddFieldDef("Kod", FieldKind::Text, 4);
    table.AddFieldDef("Pocet", FieldKind::Text, 3);
    ASSERT_TRUE(table.CreateDataSet());
    for (const char* code : {"A1", "B2"}) {
      table.Append();
      table.SetString(1, code);
      table.SetString(2, "  7");
      table.Post();
    }
    ASSERT_TRUE(table.SaveToFile(kReportTable));
  }

  // Checks `value` in item column `column` of `row`; the cell as the check left it, or "refused".
  std::string Check(int row, int column, const std::string& value) {
    doc_.items[row][column] = value;
    return doc_.Control2(row, column) ? doc_.items[row][column] : "refused";
  }

  // The item values checked before and after the other operation: price, quantity, amount, class
  // (three characters), the text and a price that is no number.
  const std::vector<std::pair<int, std::string>> values_{{8, "12,5"},   {10, "3"},        {11, "37,5"},
                                                         {3, "abcdef"}, {12, "Poznamka"}, {8, "12x"}};

  std::vector<std::string> CheckAll(int row) {
    std::vector<std::string> cells;
    for (const auto& [column, value] : values_) cells.push_back(Check(row, column, value));
    return cells;
  }

  TZorDokl doc_;
};

TEST_F(DocumentCheckTest, AReportBetweenTwoChecksLeavesTheDocumentsDefInPlace) {
  const std::vector<std::string> before = CheckAll(1);
  // The cells as ZorO.Def makes them: widths 10, 16, 15 and 3, and a refusal.
  EXPECT_EQ(before[0], FloatText(10, 2, 12.5));
  EXPECT_EQ(before[1], FloatText(16, 3, 3));
  EXPECT_EQ(before[2], FloatText(15, 2, 37.5));
  EXPECT_EQ(before[3], "abc");
  EXPECT_EQ(before[5], "refused");

  ReportRequest report;
  report.settings.table_file = kReportTable;
  report.settings.def_file = kReportDef;
  report.settings.report_file = kReportFile;
  report.settings.header1 = "Pocty";
  report.settings.reduction = {2, 1};
  ASSERT_TRUE(GenerateReport(report).has_value());
  ASSERT_TRUE(FileExistsQuiet(kReportFile));

  EXPECT_EQ(CheckAll(2), before);
  // The report also left the shared model as the document's preparation put it.
  EXPECT_EQ(DefModel().FieldCount, doc_.Def().FieldCount);
  EXPECT_EQ(DefModel().HeadCount, doc_.H);
}

TEST_F(DocumentCheckTest, AnotherDefReadIntoTheSharedModelDoesNotReachTheChecks) {
  const std::vector<std::string> before = CheckAll(1);
  ASSERT_TRUE(ReadDef(kReportDef));
  ASSERT_EQ(DefModel().FieldCount, 2);
  EXPECT_EQ(CheckAll(2), before);
  // A Def read as a value leaves the shared model alone.
  const std::optional<DefInfo> own = ReadDefInfo(ZorODefPath());
  ASSERT_TRUE(own.has_value());
  EXPECT_EQ(own->FieldCount, doc_.Def().FieldCount);
  EXPECT_EQ(DefModel().FieldCount, 2);
}

// The unit's stock list of a save, computed in memory, holds exactly the rows that the balances
// written to the work files and read back hold: the opening balance and every movement but the
// document's own rows, per material of this unit only, zero groups and all.
class StockAtSaveTest : public StockFixture {};

TEST_F(StockAtSaveTest, TheStockListInMemoryEqualsTheOneThroughTheFiles) {
  WriteTable(BalanceFileName("17 05"), ZorSDefPath(),
             {Balance("001000000001", 10, 100), Balance("002000000001", 5, 52.5),
              Balance("003000000001", 2, 20, "021101"), Balance("004000000001", 1, 9.99)});
  WriteTable(
      MovementFileName("17 05"), ZorODefPath(),
      {Movement("100", "001000000001", 4, 41), Movement("510", "001000000001", 3, 30, "011101", "00002"),
       Movement("100", "005000000001", 7, 77.7), Movement("510", "004000000001", 1, 9.99),
       Movement("100", "003000000001", 6, 60, "021101"),
       // The document being saved: its earlier rows do not count.
       Movement("510", "002000000001", 5, 52.5, "011101", "00007")});
  TZorDokl doc;
  ASSERT_TRUE(doc.Prepare());
  doc.header = {"17", "05", "01", "11",    "01",         "00007", "510",
                "01", "11", "01", "Vydej", "15.05.2017", "00000"};
  ASSERT_TRUE(doc.Hold(MovementFileName("17 05")));
  const std::vector<std::string> codes = {"001000000001", "002000000001", "003000000001", "004000000001",
                                          "005000000001"};
  const auto stock = [&] {
    std::vector<std::vector<std::string>> rows;
    for (const std::string& code : codes) {
      std::vector<std::string> row;
      rows.push_back(doc.StockRow(code, &row) ? row : std::vector<std::string>{"none"});
    }
    return rows;
  };
  doc.CenikSklAtSave();
  const std::vector<std::vector<std::string>> in_memory = stock();
  // The same through the work files: the held movements but the document's (its row is the last)
  // written out, the price list made of them and the unit's rows taken.
  CdsTable& held = doc.Held().Table();
  CdsTable moved("DoklObraty");
  for (const FieldDef& f : held.Fields()) moved.AddFieldDef(f.name, f.kind, f.size, f.required);
  ASSERT_TRUE(moved.CreateDataSet());
  for (int r = 1; r < held.RecordCount(); ++r) moved.AppendRecord(held.RecordAt(r));
  ASSERT_TRUE(moved.SaveToFile("C:\\A_Run\\Work\\Moved.Cds"));
  doc.Cenik("C:\\A_Run\\Work\\Price.Cds", "C:\\A_Run\\Work\\Moved.Cds");
  doc.CenikSkl("C:\\A_Run\\Work\\Price.Cds");
  EXPECT_EQ(in_memory, stock());
  ASSERT_NE(in_memory[1], std::vector<std::string>{"none"});
  EXPECT_EQ(Trim(in_memory[0][11]), "11,000");                // 10 + 4 - 3
  EXPECT_EQ(Trim(in_memory[1][11]), "5,000");                 // the document's own issue left out
  EXPECT_EQ(in_memory[2], std::vector<std::string>{"none"});  // another unit's material
  EXPECT_TRUE(doc.Release());
}

}  // namespace
}  // namespace zorw::testing
