// The movements of a range of periods read in one pass from the month files (the period range, the
// signed copy, the stock cards and the overviews built on them) against the same results built the
// long way, through tables appended, copied and filtered row by row: the same fields, keys and
// records, over month boundaries, empty and missing months, issues negated, unit and material
// filters, files of another layout and a month file that cannot be read.
#include "stock/movement_range.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "common/copies.h"
#include "common/decimal.h"
#include "common/messages.h"
#include "config/data_names.h"
#include "config/local_tree.h"
#include "stock/listing_tables.h"
#include "stock/stock_fixture.h"
#include "stock/stock_overviews.h"
#include "stock/stock_reports.h"
#include "tables/cds_proc.h"
#include "tables/table_file.h"

namespace zorw::testing {
namespace {

const char* kOut = "C:\\A_Run\\Work\\Out.Cds";
const char* kRef = "C:\\A_Run\\Work\\Ref.Cds";
const char* kRefSigned = "C:\\A_Run\\Work\\RefSigned.Cds";
const char* kRefPicked = "C:\\A_Run\\Work\\RefPicked.Cds";

std::string ReadHost(const std::string& host) {
  std::ifstream in(host, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class MovementRangeTest : public StockFixture {
 protected:
  // Months with rows of several units, materials and types, an empty month, a month file of no
  // table (0 bytes), months 20 and 01 of consecutive years and a movement text shorter than its field.
  void WriteMonths() {
    std::filesystem::create_directories(map_.map() + "/c/A_Run/Sestavy");
    const auto month = [](const char* period, int salt) {
      std::vector<Row> rows;
      const char* units[] = {"011101", "011102", "021101", "011101"};
      const char* types[] = {"110", "510", "499", "500", "910", "100"};
      const char* materials[] = {"120000000001", "120000000002", "130000000001", "1"};
      for (int i = 0; i < 9; ++i) {
        Row row = Movement(types[(i + salt) % 6], materials[(i * 3 + salt) % 4], 1 + i, 2.5 * (i + salt),
                           units[(i + salt) % 4], IntTextZ(i / 3 + 1, 5), period);
        row[11] = IntTextZ(1 + (i * 7 + salt) % 28, 2) + ".05.2017";
        if (i == 4) row[24] = "";  // an issue or receipt without an amount
        if (i == 5) row[10] = "x";
        rows.push_back(row);
      }
      return rows;
    };
    WriteTable(MovementFileName("1612"), ZorODefPath(), month("1612", 1));
    WriteTable(MovementFileName("1620"), ZorODefPath(), month("1620", 2));
    WriteTable(MovementFileName("1701"), ZorODefPath(), month("1701", 3));
    WriteTable(MovementFileName("1702"), ZorODefPath(), {});
    std::ofstream(d_ + "/QZorW/Data/170301ZorO.Cds").flush();  // no table
    WriteTable(MovementFileName("1705"), ZorODefPath(), month("1705", 4));
    WriteTable(BalanceFileName("17 05"), ZorSDefPath(),
               {Balance("120000000001", 3, 30), Balance("130000000001", 2, 5, "021101"), Balance("1", 1, 1)});
  }

  // What the period range was: a table made from ZorO.Def with each month's file appended.
  static void ReferenceRange(const std::string& from, const std::string& to, const std::string& out) {
    ZorProc().MakeCdsFile(out, ZorODefPath());
    for (int year = 0; year <= 99; ++year) {
      for (int month = 1; month <= 20; ++month) {
        const std::string period = IntTextZ(year, 2) + IntTextZ(month, 2);
        if (period >= from && period <= to) CdsProc().AppendCds(MovementFileName(period), out);
      }
    }
  }
  // What the signed copy was: each row set field by field into a table made from ZorO.Def, quantity
  // and amount of issues negated; with units or a material, only the rows that match.
  static void ReferenceSigned(const std::string& in, const std::string& out, bool negate,
                              const std::vector<std::string>& units = {}, const std::string& material = "") {
    CdsTable source("RefIn"), target("RefOut");
    source.SetFileName(in);
    source.SetReadOnly(true);
    ASSERT_TRUE(source.Open());
    TCdsProc& engine = CdsProc();
    engine.ProcDef = ZorODefPath();
    engine.MakeTableVirt(target);
    for (source.First(); !source.Eof(); source.Next()) {
      bool keep = source.TextView(15).substr(0, material.size()) == material;
      for (size_t u = 0; u < units.size(); ++u)
        keep = keep && source.TextView(3 + static_cast<int>(u)) == units[u];
      if (!keep) continue;
      target.Append();
      for (int f = 1; f <= target.FieldCount(); ++f) target.SetString(f, source.TextView(f));
      const std::string type = source.AsString(7);
      if (negate && !type.empty() && type[0] > '4') {
        target.SetString(24, DecimalText(-ReadStoredDecimal(source.AsString(24)), 16, 3));
        target.SetString(25, DecimalText(-ReadStoredDecimal(source.AsString(25)), 15, 2));
      }
      target.Post();
    }
    source.Close();
    ASSERT_TRUE(target.SaveToFile(out));
  }

  static void ExpectSameTable(const std::string& got, const std::string& want) {
    TableContent a, b;
    ASSERT_EQ(ReadTableFile(HostPath(got).value(), a), TableFileStatus::Ok) << got;
    ASSERT_EQ(ReadTableFile(HostPath(want).value(), b), TableFileStatus::Ok) << want;
    ASSERT_EQ(a.fields.size(), b.fields.size());
    for (size_t f = 0; f < a.fields.size(); ++f) {
      EXPECT_EQ(a.fields[f].name, b.fields[f].name);
      EXPECT_EQ(a.fields[f].kind, b.fields[f].kind);
      EXPECT_EQ(a.fields[f].size, b.fields[f].size);
    }
    EXPECT_EQ(a.index, b.index);
    EXPECT_EQ(a.records, b.records);
  }
};

struct RangeCase {
  const char *from, *to;
  size_t rows;
};

TEST_F(MovementRangeTest, RangeAndSignedCopyEqualTheAppendedAndCopiedTables) {
  WriteMonths();
  for (const RangeCase& c :
       {RangeCase{"0000", "9920", 36}, RangeCase{"1612", "1701", 27}, RangeCase{"1620", "1620", 9},
        RangeCase{"1702", "1704", 0}, RangeCase{"1711", "1702", 0}, RangeCase{"1706", "1799", 0},
        RangeCase{"1701", "1705", 18}}) {
    SCOPED_TRACE(std::string(c.from) + "-" + c.to);
    DeleteFileQuiet(kOut);
    ASSERT_TRUE(ZorProc().ObOdDo(c.from, kOut, c.to));
    ReferenceRange(c.from, c.to, kRef);
    ExpectSameTable(kOut, kRef);
    EXPECT_EQ(ReadTable(kOut).size(), c.rows);

    ASSERT_TRUE(ZorProc().ObZmZn(kOut, kOut));  // in place, as the batch's negated range does
    ReferenceSigned(kRef, kRefSigned, true);
    ExpectSameTable(kOut, kRefSigned);
  }
  EXPECT_TRUE(port_.texts().empty()) << ::testing::PrintToString(port_.texts());
}

struct CardCase {
  const char *company, *administration, *centre, *material, *from, *to;
};

TEST_F(MovementRangeTest, StockCardsEqualTheCardsBuiltThroughTheWorkTables) {
  WriteMonths();
  const std::vector<CardCase> cases = {
      {"", "", "", "", "0000", "1705"},       {"01", "", "", "", "0000", "1705"},
      {"01", "11", "", "12", "1612", "1701"}, {"01", "11", "01", "", "1701", "1705"},
      {"02", "", "", "13", "1620", "1705"},   {"01", "", "", "1", "1702", "1704"},
      {"09", "", "", "", "0000", "9920"},     {"", "", "", "120000000002", "1705", "1612"}};
  for (const CardCase& c : cases) {
    SCOPED_TRACE(std::string(c.company) + c.administration + c.centre + "/" + c.material + "/" + c.from +
                 "-" + c.to);
    StockCardRequest request{c.company, c.administration, c.centre, c.material, c.from, c.to};
    StockCards cards;
    ASSERT_TRUE(cards.Compute(request));
    ASSERT_TRUE(CopyOneFile(kZorWorkCds, kOut, true) == kCopyOk);
    const std::string def = ReadHost(HostPath(kZorWorkDef).value());

    std::vector<std::string> units;
    for (const char* u : {c.company, c.administration, c.centre}) {
      if (*u != '\0') units.push_back(u);
    }
    ReferenceRange(c.from, c.to, kRef);
    ReferenceSigned(kRef, kRefPicked, true, units, c.material);
    static const std::vector<int> kKeys[4] = {{15, 16, 23, 3, 4, 5, 1, 2, 12, 7},
                                              {3, 15, 16, 23, 4, 5, 1, 2, 12, 7},
                                              {3, 4, 15, 16, 23, 5, 1, 2, 12, 7},
                                              {3, 4, 5, 15, 16, 23, 1, 2, 12, 7}};
    SetWords(kKeys[units.size()]);
    DeleteFileQuiet(kZorWorkCds);
    ZorProc().SortCds3(kRefPicked, kZorWorkCds, ZorODefPath());
    ExpectSameTable(kOut, kZorWorkCds);
    EXPECT_EQ(def, ReadHost(HostPath(kZorWorkDef).value()));
  }
  EXPECT_TRUE(port_.texts().empty()) << ::testing::PrintToString(port_.texts());
}

TEST_F(MovementRangeTest, OverviewsEqualTheJoinedAndSignedTables) {
  WriteMonths();
  for (const bool negate : {false, true}) {
    SCOPED_TRACE(negate);
    OverviewTable table;
    ASSERT_TRUE(ComputeOverview(Overview::StavyObraty, negate, "", "", &table));
    ASSERT_TRUE(CopyOneFile(table.table_file, kOut, true) == kCopyOk);
    ZorProc().StObSpoj(BalanceFileName("17 05"), kRef, MovementFileName("17 05"));
    ReferenceSigned(kRef, kRefSigned, negate);
    ExpectSameTable(kOut, kRefSigned);
    EXPECT_EQ(ReadTable(kOut).size(), 12u);

    ASSERT_TRUE(ComputeOverview(Overview::ObratyOdDo, negate, "1612", "1701", &table));
    ASSERT_TRUE(CopyOneFile(table.table_file, kOut, true) == kCopyOk);
    ReferenceRange("1612", "1701", kRef);
    ReferenceSigned(kRef, kRefSigned, negate);
    ExpectSameTable(kOut, kRefSigned);
  }
  EXPECT_TRUE(port_.texts().empty()) << ::testing::PrintToString(port_.texts());
}

// A month file with a field of another size is appended through the work table, which cuts its
// values to the movement layout: every result is still the one the long way gives.
TEST_F(MovementRangeTest, AMonthOfAnotherLayoutGivesTheResultsOfTheWorkTables) {
  WriteMonths();
  CdsTable other("Other");
  other.SetFileName(MovementFileName("1701"));
  ASSERT_TRUE(other.Open());
  std::vector<FieldDef> fields = other.Fields();
  std::vector<Row> rows = ReadTable(MovementFileName("1701"));
  other.Close();
  fields[15].size = 40;  // the material name
  rows[0][15] = std::string(40, 'N');
  CdsTable wide("Wide");
  for (const FieldDef& f : fields) wide.AddFieldDef(f.name, f.kind, f.size, f.required);
  wide.CreateDataSet();
  for (const Row& row : rows) {
    wide.Append();
    for (size_t i = 0; i < row.size(); ++i) wide.SetString(static_cast<int>(i) + 1, row[i]);
    wide.Post();
  }
  ASSERT_TRUE(wide.SaveToFile(MovementFileName("1701")));

  ASSERT_TRUE(ZorProc().ObOdDo("1612", kOut, "1705"));
  ReferenceRange("1612", "1705", kRef);
  ExpectSameTable(kOut, kRef);
  EXPECT_EQ(ReadTable(kOut)[18][15], std::string(30, 'N')) << "cut to the movement layout";

  StockCards cards;
  ASSERT_TRUE(cards.Compute(StockCardRequest{"01", "", "", "", "1701", "1701"}));
  ReferenceSigned(MovementFileName("1701"), kRefPicked, true, {"01"});
  SetWords({3, 15, 16, 23, 4, 5, 1, 2, 12, 7});
  ZorProc().SortCds3(kRefPicked, kOut, ZorODefPath());
  ExpectSameTable(kZorWorkCds, kOut);
}

// A month file that cannot be read ends the stock cards with its message; work tables of an earlier
// run do not stand in for the range.
TEST_F(MovementRangeTest, AnUnreadableMonthMakesNoStockCards) {
  WriteMonths();
  ASSERT_TRUE(ZorProc().ObOdDo("0000", kZorWork1Cds, "1705"));
  std::filesystem::create_directories(d_ + "/QZorW/Data/170401ZorO.Cds");
  StockCards cards;
  EXPECT_FALSE(cards.Compute(StockCardRequest{"", "", "", "", "0000", "1705"}));
  EXPECT_TRUE(port_.Saw("170401ZorO.Cds"));
  EXPECT_FALSE(FileExistsQuiet(kZorWorkCds));
  std::vector<std::string> files;
  EXPECT_FALSE(RangeMovementFiles("0000", "1705", &files));
  EXPECT_TRUE(RangeMovementFiles("0000", "1703", &files));
  EXPECT_EQ(files.size(), 4u) << "the file of no table is left out";
}

}  // namespace
}  // namespace zorw::testing
