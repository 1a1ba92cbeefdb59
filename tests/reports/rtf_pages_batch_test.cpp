// The batch command rtf-pages, run in-process: the pages of a report copied out, the page count,
// the layout given or derived from the work Def, frames off.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "batch/batch.h"
#include "office_convert.h"
#include "platform/temp_drive_map.h"
#include "reports/report_tables.h"
#include "support/batch_run.h"

namespace zorw {
namespace {

using testing::Col;
using testing::DefText;
using testing::RunBatchWith;
using testing::TempDriveMap;

// The constructor builds a table and turns it into a report with the report command, so each test
// starts from a finished D:\Out\SSklad.Ses and runs rtf-pages on it.
class RtfPagesBatchTest : public ::testing::Test {
 protected:
  RtfPagesBatchTest() {
    map_.AddDrive('c');
    d_ = map_.AddDrive('d');
    const std::vector<Col> cols = {{10, "Material", "Material", "PM"},
                                   {20, "Nazev", "Nazev materialu", "PM"}};
    TempDriveMap::Put(d_ + "/Data/Sklad.Def", DefText(cols));
    TempDriveMap::Put(d_ + "/Out/.keep", "");
    std::vector<std::vector<std::string>> rows;
    // Five rows at three body lines to a page, which is what --rows 9 leaves here, make pages of 3
    // and 2 rows.
    for (int i = 1; i <= 5; ++i) rows.push_back({"M00" + std::to_string(i), "Polozka"});
    testing::WriteTable("D:\\Data\\Sklad.Def", "D:\\Data\\Sklad.Cds", cols, rows);
    EXPECT_EQ(Run({"report", "D:\\Data\\Sklad.Cds", "D:\\Data\\Sklad.Def", "D:\\Out\\SSklad.Ses", "--header1",
                   "Sklad", "--rows", "9"}),
              0)
        << err_;
  }
  int Run(const std::vector<std::string>& args) {
    return RunBatchWith({"--drives", map_.map()}, args, out_, err_);
  }
  TempDriveMap map_;
  std::string d_, out_, err_;
};

TEST_F(RtfPagesBatchTest, PagesAreCopiedOutAndCounted) {
  // The folder for --out is a host path, unlike the report and the Def, which are named by system
  // paths.
  const std::string dir = d_ + "/Pages";
  ASSERT_EQ(Run({"rtf-pages", "D:\\Out\\SSklad.Ses", "D:\\Data\\Sklad.Def", "--out", dir}), 0) << err_;
  EXPECT_EQ(out_, "2\n");
  for (int page = 1; page <= 2; ++page) {
    const std::string raw = testing::ReadHostFile(dir + "/R_SSklad_000" + std::to_string(page) + ".Rtf");
    EXPECT_EQ(raw.rfind("{\\rtf1", 0), 0u);
    // Each cell is filled to its inner width, 11 and 21 characters, between vertical frame
    // characters. The "?" is what a reader without Unicode shows instead.
    EXPECT_NE(raw.find("\\u9474?Material   \\u9474?Nazev materialu      \\u9474?"), std::string::npos);
  }
  EXPECT_FALSE(std::filesystem::exists(dir + "/R_SSklad_0003.Rtf"));

  // The same boundaries given by hand, frames off: the same text without lines.
  const std::string plain = d_ + "/Plain";
  ASSERT_EQ(Run({"rtf-pages", "D:\\Out\\SSklad.Ses", "D:\\Data\\Sklad.Def", "--layout", "1,13,35",
                 "--no-frames", "--out", plain}),
            0)
      << err_;
  EXPECT_EQ(out_, "2\n");
  const std::string raw = testing::ReadHostFile(plain + "/R_SSklad_0001.Rtf");
  EXPECT_EQ(raw.find("\\u9474?"), std::string::npos);
  // Each frame character becomes one space, so the text stays where it was: counted from 0, the
  // boundaries 1 and 13 put M001 at 2 and Polozka at 14.
  EXPECT_NE(raw.find("  M001        Polozka"), std::string::npos);
}

TEST_F(RtfPagesBatchTest, FailuresAndUsage) {
  // A missing report is a failure of the run and gives code 1; the two argument errors below give
  // code 2.
  EXPECT_EQ(Run({"rtf-pages", "D:\\Out\\Nic.Ses", "D:\\Data\\Sklad.Def", "--out", d_ + "/P"}), 1);
  EXPECT_EQ(Run({"rtf-pages", "D:\\Out\\SSklad.Ses", "D:\\Data\\Sklad.Def"}), 2);  // no --out
  EXPECT_EQ(Run({"rtf-pages", "D:\\Out\\SSklad.Ses", "D:\\Data\\Sklad.Def", "--layout", "13,1", "--out",
                 d_ + "/P"}),
            2);  // boundaries must grow
}

}  // namespace
}  // namespace zorw
