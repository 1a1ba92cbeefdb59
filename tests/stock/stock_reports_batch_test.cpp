// The listing commands of zorw-batch on the small store, run in-process: each delivers its table with
// the Def beside it and prints the title, the reports equal those of the table screen byte for byte,
// a wrong unit combination exits 1, and misplaced options are usage errors.
#include <gtest/gtest.h>

#include <sstream>

#include "batch/batch.h"
#include "platform/file_lock.h"
#include "platform/file_system.h"
#include "stock/stock_reports_fixture.h"

namespace zorw::testing {
namespace {

class StockReportsBatchTest : public StockReportsFixture {
 protected:
  int Run(const std::vector<std::string>& args) { return RunBatchHere(args, out_, err_); }
  std::string Out(const std::string& name) const { return map_.root() + "/out/" + name; }
  void SetUp() override {
    StockReportsFixture::SetUp();
    std::filesystem::create_directories(map_.root() + "/out");
  }

  std::ostringstream out_, err_;
};

TEST_F(StockReportsBatchTest, ListingsDeliverTheirTableWithItsDefAndPrintTheTitle) {
  WriteStore();
  struct Case {
    std::vector<std::string> args;
    const char* title;
    const char* golden;  // the report that --report writes; "" for none
  };
  for (const Case& c : std::vector<Case>{
           {{"inventory", Out("I.Cds"), "--level", "zavod", "--groups", "--report", Out("I.Ses")},
            "Inventurni soupis podle zavodu v obdobi 17 05",
            "inventory_zavod_groups"},
           {{"inventory", Out("I.Cds"), "--report", Out("I.Ses")},
            "Inventurni soupis za 01 v obdobi 17 05",
            "inventory_podnik"},
           {{"regleta", Out("I.Cds"), "--report", Out("I.Ses")},
            "Regleta za 01 v obdobi 17 05",
            "regleta_podnik"},
           {{"stock-cards", Out("I.Cds"), "--unit", "01", "--report", Out("I.Ses")},
            "Skladove karty",
            "stock_cards_company"},
           {{"regleta", Out("I.Cds"), "--level", "sprava"}, "Regleta podle sprav v obdobi 17 05", ""},
           {{"overview", "obraty-od-do", Out("I.Cds"), "--from", "1612", "--to", "1705", "--negate-issues"},
            "Prehled obratu za obdobie 1612-1705",
            ""},
           {{"overview", "akt-stavy", Out("I.Cds")}, "Prehled aktualnich stavu v obdobi 17 05", ""}}) {
    SCOPED_TRACE(c.title);
    std::filesystem::remove(Out("I.Cds"));
    std::filesystem::remove(Out("I.Def"));
    ASSERT_EQ(Run(c.args), 0) << err_.str();
    EXPECT_EQ(out_.str(), std::string(c.title) + "\n");
    EXPECT_FALSE(ReadTable(Out("I.Cds")).empty());
    EXPECT_TRUE(std::filesystem::exists(Out("I.Def")));
    if (*c.golden) ExpectGolden(Out("I.Ses"), c.golden);
  }
  EXPECT_EQ(err_.str(), "");
}

// The regleta is written straight into OUT, so it waits for OUT's writer lock as a copy into OUT
// would: another writer holding it makes the command give up and leave OUT as it was.
TEST_F(StockReportsBatchTest, TheRegletaWritesItsOutputOnlyUnderTheOutputsLock) {
  WriteStore();
  FileWriterLock other;
  ASSERT_EQ(other.TryLock(Out("R.Cds")), kErrNone);
  EXPECT_EQ(Run({"regleta", Out("R.Cds")}), 1);
  EXPECT_NE(err_.str().find("Vysledek se nepodarilo ulozit !"), std::string::npos) << err_.str();
  EXPECT_FALSE(std::filesystem::exists(Out("R.Cds")));
  other.Unlock();
  ASSERT_EQ(Run({"regleta", Out("R.Cds")}), 0) << err_.str();
  EXPECT_FALSE(ReadTable(Out("R.Cds")).empty());
  EXPECT_TRUE(std::filesystem::exists(Out("R.Def")));
}

TEST_F(StockReportsBatchTest, WrongUnitsFailAndBadOptionsAreUsageErrors) {
  WriteStore();
  EXPECT_EQ(Run({"stock-cards", Out("S.Cds"), "--unit", "  11"}), 1);
  EXPECT_NE(err_.str().find("Chybne zadane organizacni jednotky !"), std::string::npos) << err_.str();
  EXPECT_FALSE(std::filesystem::exists(Out("S.Cds")));
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"inventory", Out("S.Cds"), "--level", "sklad"},
           {"stock-cards", Out("S.Cds"), "--from", "17"},
           {"stock-cards", Out("S.Cds"), "--unit", "0111011"},
           {"overview", "stavy", Out("S.Cds"), "--negate-issues"},
           {"overview", "obraty-od-do", Out("S.Cds"), "--from", "1701"},
           {"overview", "obraty", Out("S.Cds"), "--from", "1701", "--to", "1702"},
           {"overview", "zasoby", Out("S.Cds")}}) {
    SCOPED_TRACE(args[0] + " " + args[2]);
    EXPECT_EQ(Run(args), 2) << err_.str();
  }
}

}  // namespace
}  // namespace zorw::testing
