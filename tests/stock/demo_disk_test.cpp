// The demo data disk through the batch commands: a complete disk made once per target, believable
// balances closed month by month, transfers with their follow-up receipts, the period range with
// negated issues, and the same disk on every run.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>

#include "common/text_helpers.h"
#include "platform/temp_drive_map.h"
#include "support/batch_run.h"
#include "support/demo_batch_fixture.h"
#include "support/table_reader.h"

namespace zorw::testing {
namespace {

// Runs the batch commands against a temporary drive map and checks the exit code, the captured
// output and the tables left on the mapped D: drive. Tests first make a demo disk and then run
// further commands on it or read its files directly. The map belongs to the fixture, so each test
// starts without a disk; a second map is used where another fresh disk is needed.
class DemoDiskTest : public ::testing::Test {
 protected:
  int Run(const std::vector<std::string>& args, const std::string& map) {
    // The fixed date makes file names predictable: May 2017 is the current month, and February to
    // April hold the movements.
    return RunBatchWith({"--drives", map, "--today", "15.05.2017"}, args, out_, err_);
  }
  // The 90 is the number of movement rows in each month and the 40 the number of materials.
  int Make(const std::string& map) { return Run(MakeDemoArgs(90, 40), map); }
  std::string Data(const std::string& name) const { return map_.map() + "/d/QZorW/Data/" + name; }

  TempDriveMap map_;
  std::ostringstream out_, err_;
};

TEST_F(DemoDiskTest, MakesACompleteDiskOnceAndSetsTodaysPeriod) {
  ASSERT_EQ(Make(map_.map()), 0) << err_.str();
  for (const char* file : {"QZorW/Data/170101ZorS.Cds", "QZorW/Data/170201ZorO.Cds",
                           "QZorW/Data/170401ZorO.Cds", "QZorW/Data/170401ZorS.Cds", "QZorW/Cisel/DP.Cds",
                           "QZorW/Cisel/MJ.Cds", "QZorW/Cisel/Mater.Cds", "QZorW/Cisel/17MatSk.Cds",
                           "QZorW/Cisel/17Cinn.Cds", "QZorW/Cisel/17Konta.Cds", "QZorW/Cisel/17Ucto.Cds",
                           "QZorW/DefSoub/ZorO.Def", "QZorW/DefSoub/GenPoh.Def", "QZorW/PomSoub/ZorInic.TXT",
                           "QZorW/Dokum/ZorDokl.Rtf", "Pelor/Cisel/Odber.Cds", "Pelor/Cisel/Dodav.Cds"}) {
    EXPECT_TRUE(std::filesystem::exists(map_.map() + "/d/" + file)) << file;
  }
  // The current month starts without a movement file; only its opening balance, the closed April,
  // exists.
  EXPECT_FALSE(std::filesystem::exists(Data("170501ZorO.Cds")));
  EXPECT_EQ(ReadTable(map_.map() + "/d/QZorW/Cisel/Mater.Cds").size(), 40u);
  EXPECT_EQ(ReadTable(Data("170101ZorS.Cds")).size(), 40u);
  for (const char* month : {"170201ZorO.Cds", "170301ZorO.Cds", "170401ZorO.Cds"}) {
    EXPECT_EQ(ReadTable(Data(month)).size(), 90u) << month;
  }

  ASSERT_EQ(Run({"period"}, map_.map()), 0);
  EXPECT_EQ(out_.str(), "17 05\n");

  // The disk from the first call is still there, so making it again must fail with code 1 and not
  // overwrite it.
  EXPECT_EQ(Make(map_.map()), 1);
  EXPECT_NE(err_.str().find("jiz je adresar \\QZorW"), std::string::npos) << err_.str();
}

// --months N puts movements into the N months before today's, across a year's end, each closed into
// the next month's opening balance (December's named with month 00 of the next year).
TEST_F(DemoDiskTest, MonthsAcrossAYearEndAreEachClosedIntoTheNext) {
  const std::string dist = std::string(ZORW_SOURCE_DIR) + "/dist";
  ASSERT_EQ(RunBatchWith({"--drives", map_.map(), "--today", "15.02.2018"},
                         {"make-demo", "--rows", "30", "--materials", "20", "--months", "13", "--dist", dist},
                         out_, err_),
            0)
      << err_.str();
  for (int m = 1; m <= 13; ++m) {
    // Thirteen months back from February 2018 start at January 2017: m = 12 gives 1712 and m = 13
    // gives 1801.
    const std::string month = m <= 12 ? "17" + IntTextZ(m, 2) : "1801";
    EXPECT_EQ(ReadTable(Data(month + "01ZorO.Cds")).size(), 30u) << month;
  }
  // The months just outside the range, December 2016 and the current February 2018, must have no
  // movements.
  EXPECT_FALSE(std::filesystem::exists(Data("161201ZorO.Cds")));
  EXPECT_FALSE(std::filesystem::exists(Data("180201ZorO.Cds")));
  for (const char* balance : {"170001ZorS.Cds", "171101ZorS.Cds", "180001ZorS.Cds", "180101ZorS.Cds"}) {
    EXPECT_TRUE(std::filesystem::exists(Data(balance))) << balance;
  }
  for (const char* list : {"17Ucto.Cds", "18Ucto.Cds"}) {
    EXPECT_TRUE(std::filesystem::exists(map_.map() + "/d/QZorW/Cisel/" + list)) << list;
  }
  // Run passes a date in May 2017, yet the answer is 18 02, so the period is read from the disk
  // and not derived from today.
  ASSERT_EQ(Run({"period"}, map_.map()), 0);
  EXPECT_EQ(out_.str(), "18 02\n");

  TempDriveMap other;
  // An empty map is used so that code 2 can come only from the refused option, not from a disk
  // that already exists.
  EXPECT_EQ(Run({"make-demo", "--months", "0", "--dist", dist}, other.map()), 2);
}

TEST_F(DemoDiskTest, ClosedMonthsHoldBelievableBalances) {
  ASSERT_EQ(Make(map_.map()), 0) << err_.str();
  for (const char* file : {"170201ZorS.Cds", "170301ZorS.Cds", "170401ZorS.Cds"}) {
    SCOPED_TRACE(file);
    const std::vector<Row> rows = ReadTable(Data(file));
    ASSERT_GT(rows.size(), 30u);
    for (const Row& r : rows) {
      const double q = TextToFloat(r[11]), a = TextToFloat(r[12]), p = TextToFloat(r[9]);
      EXPECT_GE(q, 0) << r[5];
      EXPECT_GE(a, -0.005) << r[5];
      if (q > 0) {
        // A price rounded to hundredths is off by up to 0.005 a unit, so the tolerance grows with
        // the quantity: 100 units allow 0.51. Rows with zero quantity are skipped because no price
        // can be checked against them.
        EXPECT_NEAR(p * q, a, 0.005 * q + 0.01) << r[5];
      }
    }
  }
  // The current month has no movements yet: its new balances are its opening balance.
  ASSERT_EQ(Run({"balances", map_.root() + "/now.Cds"}, map_.map()), 0) << err_.str();
  const std::vector<Row> now = ReadTable(map_.root() + "/now.Cds");
  EXPECT_EQ(now, ReadTable(Data("170401ZorS.Cds")));
}

TEST_F(DemoDiskTest, TransfersHaveTheirReceiptInThePartnerUnit) {
  ASSERT_EQ(Make(map_.map()), 0) << err_.str();
  int transfers = 0;
  for (const char* month : {"170201ZorO.Cds", "170301ZorO.Cds", "170401ZorO.Cds"}) {
    SCOPED_TRACE(month);
    // The maps are made anew for each month, so a receipt has to be in the same month's file as
    // its issue.
    std::map<std::string, std::vector<std::string>> items;  // unit + number -> item lines
    std::map<std::string, std::string> type_of;
    std::vector<Row> sources;
    for (const Row& r : ReadTable(Data(month))) {
      const std::string doc = r[2] + r[3] + r[4] + r[5];
      items[doc].push_back(r[13] + r[14] + r[23] + r[24]);
      type_of[doc] = r[6];
      // Every row of a document repeats its header, so only item 0001 is taken and a transfer is
      // counted once.
      if (r[6] == "510" && r[13] == "0001") sources.push_back(r);
    }
    for (const Row& s : sources) {
      ++transfers;
      // This compares text, which orders like numbers as long as both have five digits.
      ASSERT_GE(s[12], "90001");
      const std::string source = s[2] + s[3] + s[4] + s[5];
      // The receipt is found under the partner unit and the linked number: partner 01 11 02 with
      // link 90001 gives 01110290001.
      const std::string receipt = s[7] + s[8] + s[9] + s[12];
      ASSERT_NE(s[2] + s[3] + s[4], s[7] + s[8] + s[9]);
      EXPECT_EQ(type_of[receipt], "410");
      // Item number, material, quantity and amount must agree, in the same row order.
      EXPECT_EQ(items[receipt], items[source]);
    }
  }
  // Without this the checks above would pass on a disk that has no transfers at all.
  EXPECT_GT(transfers, 0);
}

TEST_F(DemoDiskTest, MovementsOfARangeWithIssuesNegated) {
  ASSERT_EQ(Make(map_.map()), 0) << err_.str();
  const std::string out = map_.root() + "/range.Cds";
  ASSERT_EQ(Run({"movements", "1703", "1704", out, "--negate-issues"}, map_.map()), 0) << err_.str();
  const std::vector<Row> rows = ReadTable(out);
  // Two months of 90 rows each, with March before April in the output.
  ASSERT_EQ(rows.size(), 180u);
  EXPECT_EQ(rows.front()[1], "03");
  EXPECT_EQ(rows.back()[1], "04");
  // Both directions are checked: type 510 must be negative, and a type below 5, such as 410, must
  // not be.
  for (const Row& r : rows) EXPECT_EQ(TextToFloat(r[23]) < 0, r[6][0] >= '5') << r[6];

  // A range that ends before it starts is no error; it replaces the 180 rows of the earlier run
  // with an empty table.
  EXPECT_EQ(Run({"movements", "1711", "1702", out}, map_.map()), 0);
  EXPECT_TRUE(ReadTable(out).empty());
  EXPECT_EQ(Run({"movements", "17x3", "1704", out}, map_.map()), 2);
}

TEST_F(DemoDiskTest, SameOptionsGiveTheSameDisk) {
  TempDriveMap other;
  ASSERT_EQ(Make(map_.map()), 0) << err_.str();
  ASSERT_EQ(Make(other.map()), 0) << err_.str();
  for (const char* file : {"170101ZorS.Cds", "170301ZorO.Cds", "170401ZorS.Cds"}) {
    // Rows are compared, not file bytes. The April balance closes the chain of months, so a
    // difference in earlier movements would tend to show there too.
    EXPECT_EQ(ReadTable(Data(file)), ReadTable(other.map() + "/d/QZorW/Data/" + file)) << file;
  }
}

}  // namespace
}  // namespace zorw::testing
