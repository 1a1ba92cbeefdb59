// The batch commands "pages text" and "pages table", run in-process: the page images copied out and
// counted, the layout derived or given, and the exit codes of missing files and bad usage.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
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
using testing::RunBatchWith;
using testing::TempDriveMap;

// Each test starts with its own temporary drives C: and D:, the latter holding a table, its
// definition and a finished report. The commands are given D: names, while the checks reach the
// same files through the host path in d_.
class PagesBatchTest : public ::testing::Test {
 protected:
  PagesBatchTest() {
    map_.AddDrive('c');
    d_ = map_.AddDrive('d');
    const std::vector<Col> cols = {{10, "Material", "Material", "PM"}, {9, "Cena", "Cena Kc", "N2"}};
    TempDriveMap::Put(d_ + "/Data/Sklad.Def", testing::DefText(cols));
    TempDriveMap::Put(d_ + "/Out/.keep", "");
    std::vector<std::vector<std::string>> rows;
    for (int i = 1; i <= 7; ++i) rows.push_back({"M00" + std::to_string(i), "2,50"});
    testing::WriteTable("D:\\Data\\Sklad.Def", "D:\\Data\\Sklad.Cds", cols, rows);
    // With --rows 9 the seven records run past one page, which the text test insists on. The check
    // is EXPECT because gtest's ASSERT macros cannot return from a constructor; after a failure
    // here the test body still runs.
    EXPECT_EQ(Run({"report", "D:\\Data\\Sklad.Cds", "D:\\Data\\Sklad.Def", "D:\\Out\\SSklad.Ses", "--header1",
                   "Sklad", "--rows", "9"}),
              0)
        << err_;
  }
  int Run(const std::vector<std::string>& args) {
    return RunBatchWith({"--drives", map_.map()}, args, out_, err_);
  }
  // The page files in a host directory, in name order.
  static std::vector<std::string> Files(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
      names.push_back(entry.path().filename());
    // Directory iteration has no defined order, so the names are sorted before anything compares
    // them or takes the front one.
    std::sort(names.begin(), names.end());
    return names;
  }
  // Form feeds stand between pages, not after the last one: two of them mean three pages, and a
  // report without any counts as one.
  int Pages() const {
    const std::string text = testing::ReadHostFile(d_ + "/Out/SSklad.Ses");
    return static_cast<int>(std::count(text.begin(), text.end(), '\f')) + 1;
  }

  TempDriveMap map_;
  std::string d_, out_, err_;
};

TEST_F(PagesBatchTest, TextPagesAreCopiedOutAndCounted) {
  const std::string dir = d_ + "/Text";
  ASSERT_EQ(Run({"pages", "text", "D:\\Out\\SSklad.Ses", "--out", dir}), 0) << err_;
  ASSERT_GE(Pages(), 2);
  EXPECT_EQ(out_, std::to_string(Pages()) + "\n");
  std::vector<std::string> expected;
  // The file names carry a four-digit page number; the fixed "000" in front is right only up to
  // page 9.
  for (int page = 1; page <= Pages(); ++page)
    expected.push_back("T_I_SSklad_000" + std::to_string(page) + ".Jpg");
  // Comparing the whole list also catches files that should not be there, not just missing pages.
  EXPECT_EQ(Files(dir), expected);
  EXPECT_FALSE(QImage(QString::fromStdString(dir + "/" + expected[0])).isNull());
}

TEST_F(PagesBatchTest, TablePagesFromTheDefOrAGivenLayout) {
  const std::string dir = d_ + "/Table";
  ASSERT_EQ(Run({"pages", "table", "D:\\Out\\SSklad.Ses", "D:\\Data\\Sklad.Def", "--out", dir}), 0) << err_;
  EXPECT_EQ(out_, std::to_string(Pages()) + "\n");
  EXPECT_EQ(Files(dir).front(), "I_SSklad_0001.Jpg");
  EXPECT_EQ(Files(dir).size(), static_cast<size_t>(Pages()));
  const QImage derived(QString::fromStdString(dir + "/I_SSklad_0001.Jpg"));

  // The same boundaries by hand give the same page.
  const std::string plain = d_ + "/Given";
  // Each column takes its width plus two positions: 1 + 10 + 2 = 13 and 13 + 9 + 2 = 24. A change
  // to the widths in the fixture has to be carried over to this list.
  ASSERT_EQ(Run({"pages", "table", "D:\\Out\\SSklad.Ses", "D:\\Data\\Sklad.Def", "--layout", "1,13,24",
                 "--out", plain}),
            0)
      << err_;
  EXPECT_EQ(QImage(QString::fromStdString(plain + "/I_SSklad_0001.Jpg")).size(), derived.size());
}

TEST_F(PagesBatchTest, FailuresAndUsage) {
  struct Case {
    std::vector<std::string> args;
    int code;
  };
  const std::string out = d_ + "/P";
  TempDriveMap::Put(d_ + "/Out/Prazdna.Ses", "");
  // Code 1 is for input that is missing or empty, code 2 for a wrong command line: no --out, zero
  // rows, or boundaries that fall instead of rise. A given layout does not make up for a missing
  // definition file.
  const Case cases[] = {
      {{"pages", "text", "D:\\Out\\Nic.Ses", "--out", out}, 1},
      {{"pages", "text", "D:\\Out\\Prazdna.Ses", "--out", out}, 1},
      {{"pages", "table", "D:\\Out\\Nic.Ses", "D:\\Data\\Sklad.Def", "--out", out}, 1},
      {{"pages", "table", "D:\\Out\\SSklad.Ses", "D:\\Data\\Nic.Def", "--layout", "1,13", "--out", out}, 1},
      {{"pages", "text", "D:\\Out\\SSklad.Ses"}, 2},
      {{"pages", "text", "D:\\Out\\SSklad.Ses", "--rows", "0", "--out", out}, 2},
      {{"pages", "table", "D:\\Out\\SSklad.Ses", "D:\\Data\\Sklad.Def", "--layout", "13,1", "--out", out}, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.args), c.code) << c.args[1] << " " << c.args[2];
    EXPECT_FALSE(err_.empty());
  }
  // A failed run must not leave even an empty output directory behind.
  EXPECT_FALSE(std::filesystem::exists(out));
}

}  // namespace
}  // namespace zorw
