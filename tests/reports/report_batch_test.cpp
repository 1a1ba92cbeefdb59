// The batch commands report, eval and mask, run in-process: the report command gives the golden
// reports byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "batch/batch.h"
#include "platform/temp_drive_map.h"
#include "reports/report_tables.h"
#include "support/batch_run.h"

namespace zorw {
namespace {

using testing::Col;
using testing::DefText;
using testing::kStockColumns;
using testing::ReadGolden;
using testing::RunBatchWith;
using testing::StockRows;
using testing::TempDriveMap;

// Each test puts its input on a temporary drive D:, runs a command through Run() and checks the
// exit code, the captured texts and the written file. Files have two names here: the commands take
// system paths such as D:\Out\S.Ses, while the test reads and writes the same file under the host
// folder d_.
class ReportBatchTest : public ::testing::Test {
 protected:
  ReportBatchTest() {
    map_.AddDrive('c');
    d_ = map_.AddDrive('d');
  }

  // The Def goes in through its host path and is then read by WriteTable through its system path,
  // so the order of the two calls matters.
  void MakeStockTable(const std::vector<Col>& cols, const std::vector<std::vector<std::string>>& rows) {
    TempDriveMap::Put(d_ + "/Data/Sklad.Def", DefText(cols));
    testing::WriteTable("D:\\Data\\Sklad.Def", "D:\\Data\\Sklad.Cds", cols, rows);
  }

  // Runs zorw-batch with the test's drive map; keeps stdout and stderr.
  int Run(const std::vector<std::string>& args) {
    return RunBatchWith({"--drives", map_.map()}, args, out_, err_);
  }

  // Puts the command and its three fixed paths in front, so a caller gives options alone. Each
  // call writes to the same D:\Out\S.Ses.
  int Report(std::vector<std::string> options) {
    std::vector<std::string> args = {"report", "D:\\Data\\Sklad.Cds", "D:\\Data\\Sklad.Def",
                                     "D:\\Out\\S.Ses"};
    args.insert(args.end(), options.begin(), options.end());
    return Run(args);
  }

  std::string Read(const std::string& tail) const {
    // Binary mode keeps the CR LF pairs as written, which a byte-for-byte comparison depends on.
    std::ifstream in(d_ + tail, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

  TempDriveMap map_;
  std::string d_;
  std::string out_, err_;
};

TEST_F(ReportBatchTest, ReportsMatchTheGoldenFiles) {
  MakeStockTable(kStockColumns, StockRows());
  std::filesystem::create_directories(d_ + "/Out");
  struct Case {
    std::vector<std::string> options;
    const char* golden;
  } cases[] = {
      {{"--header1", "Sklad", "--header2", "Inventurni soupis", "--rows", "16", "--sum", "1"},
       "inventory_paged"},
      {{"--header1", "Sklad", "--no-paging", "--date-time", "--sum", "1"}, "inventory_unpaged"},
      {{"--header1", "Sklad", "--rows", "60", "--sum", "1", "--page", "1", "--blank", "1"}, "page_per_group"},
      {{"--header1", "Sklad", "--rows", "60", "--columns", "3,1", "--sum", "2"}, "reduced"},
  };
  // The cases share one output file, so each report is read before the next run replaces it.
  // EXPECT lets the remaining cases run after a mismatch.
  for (const Case& c : cases) {
    EXPECT_EQ(Report(c.options), 0) << c.golden << ": " << err_;
    EXPECT_EQ(Read("/Out/S.Ses"), ReadGolden(c.golden)) << c.golden;
  }
}

TEST_F(ReportBatchTest, FilterTextsAndMissingFiles) {
  // The amounts are powers of two, so each choice of rows has its own sum and a total shows which
  // rows were counted: 25, for example, can only be 1 + 8 + 16.
  MakeStockTable(kStockColumns, {{"M001", "Sroub", "1,00"},
                                 {"M001", "Sroub^", "2,00"},
                                 {"M002", "Matice\xFF", "4,00"},
                                 {"M002", "Matice", "8,00"},
                                 {"M003", "Vrut", "16,00"}});
  std::filesystem::create_directories(d_ + "/Out");
  ASSERT_EQ(Report({"--header1", "Velmi dlouhe zahlavi sestavy, ktere se do sirky nevejde", "--rows", "60",
                    "--sum", "1", "--filter", "1:M00"}),
            0)
      << err_;
  EXPECT_EQ(Read("/Out/S.Ses"), ReadGolden("exclusions"));

  // A page-top file that is missing is warned about; the report is still written. The default
  // header I names the table as given.
  TempDriveMap::Put(d_ + "/Data/Z.Def", "Obdobi #OBD, #DAT\r\n");
  // --today stands before the command and fixes the date, so #OBD becomes "2017 05" and #DAT
  // becomes "15.05.2017" on whatever day the test runs.
  ASSERT_EQ(
      Run({"--today", "15.05.2017", "report", "D:\\Data\\Sklad.Cds", "D:\\Data\\Sklad.Def", "D:\\Out\\S.Ses",
           "--top", "D:\\Data\\Chybi.Def", "--bottom", "D:\\Data\\Z.Def", "--no-total"}),
      0);
  EXPECT_NE(err_.find("nebyl nalezen"), std::string::npos) << err_;
  const std::string text = Read("/Out/S.Ses");
  // rfind with position 0 matches at the very start or not at all, so this checks how the report
  // begins.
  EXPECT_EQ(text.rfind("\r\nZobrazeni/opis souboru:  D:\\Data\\Sklad.Cds", 0), 0u) << text.substr(0, 80);
  EXPECT_NE(text.find("Obdobi 2017 05, 15.05.2017\r\n"), std::string::npos);
  EXPECT_EQ(text.find("Celkem"), std::string::npos);
}

TEST_F(ReportBatchTest, ReportFailuresAndUsage) {
  MakeStockTable(kStockColumns, StockRows());
  // This Def describes two columns while the table has three, which makes the command fail with
  // code 1 and leave no report behind. Wrong or missing arguments give code 2 instead.
  TempDriveMap::Put(d_ + "/Data/Jiny.Def", DefText({kStockColumns[0], kStockColumns[1]}));
  EXPECT_EQ(Run({"report", "D:\\Data\\Sklad.Cds", "D:\\Data\\Jiny.Def", "D:\\Data\\S.Ses"}), 1);
  EXPECT_NE(err_.find("Skutecny pocet slov vety se nerovna poctu slov vypocitanemu !"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(d_ + "/Data/S.Ses"));
  EXPECT_EQ(Report({"--rows", "151"}), 2);
  EXPECT_EQ(Report({"--sum", "201"}), 2);
  // A filter needs both a column and a text, as in "1:M00"; a column alone is refused.
  EXPECT_EQ(Report({"--filter", "1"}), 2);
  EXPECT_EQ(Run({"report", "D:\\Data\\Sklad.Cds"}), 2);
}

// A result is right-aligned in 25 characters: "6,50000" has 7, so 18 spaces come first. Numbers
// use a decimal comma and get five decimals unless told otherwise, and "--" keeps "-2*3" from
// being taken for an option. Failed calculations give code 1, bad arguments code 2, both with
// nothing on stdout.
TEST_F(ReportBatchTest, Eval) {
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string out;
  } cases[] = {
      {{"eval", "sqrt(16) + abs(-2,5)", "--decimals", "5"}, 0, std::string(18, ' ') + "6,50000\n"},
      {{"eval", "--", "-2*3"}, 0, std::string(17, ' ') + "-6,00000\n"},
      {{"eval", "--decimals", "0", "10/0"}, 0, std::string(23, ' ') + "10\n"},
      {{"eval", "2)+3"}, 0, std::string(25, ' ') + "\n"},
      {{"eval", "ln(0)"}, 1, ""},
      {{"eval", std::string(300, '1')}, 1, ""},
      {{"eval", "  "}, 2, ""},
      {{"eval", "1", "--decimals", "19"}, 2, ""},
      {{"eval"}, 2, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.args), c.code) << c.args.back() << err_;
    EXPECT_EQ(out_, c.out) << c.args.back();
  }
}

TEST_F(ReportBatchTest, Mask) {
  // The mask lists column ranges counted from 1 with both ends included. Columns 1 to 10 hold the
  // digits and 21 to 30 hold K to T, so 20 characters remain. A line shorter than a range gives
  // what it has, so "short" and the form feed come through whole.
  TempDriveMap::Put(d_ + "/Out/S.Ses", "1234567890ABCDEFGHIJKLMNOPQRSTUVWXYZ\r\n\f\r\nshort\r\n");
  ASSERT_EQ(Run({"mask", "D:\\Out\\S.Ses", "D:\\Out\\M.Txt", "1/10 21/30"}), 0) << err_;
  EXPECT_EQ(Read("/Out/M.Txt"), "1234567890KLMNOPQRST\r\n\f\r\nshort\r\n");
  EXPECT_EQ(Run({"mask", "D:\\Out\\Chybi.Ses", "D:\\Out\\M2.Txt", "1/2"}), 1);
  EXPECT_NE(err_.find("nebyl nalezen"), std::string::npos);
  EXPECT_EQ(Run({"mask", "D:\\Out\\S.Ses", "D:\\Out\\M2.Txt", "x1/y1 x2/y2 ... xn/yn"}), 1);
  // Both failing runs name M2.Txt, so this one check covers the missing input and the unreadable
  // mask.
  EXPECT_FALSE(std::filesystem::exists(d_ + "/Out/M2.Txt"));
}

}  // namespace
}  // namespace zorw
