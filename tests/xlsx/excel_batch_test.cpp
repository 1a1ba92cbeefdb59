// The batch commands excel and excel dump, run in-process: the workbook of a table and its dump in
// the system's notation.
#include <gtest/gtest.h>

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
using testing::RunBatchWith;
using testing::TempDriveMap;

// Each test runs batch commands in this process against its own temporary drives C and D. Run
// passes the drive map ahead of the command's arguments and returns the exit code, while the
// command's output and errors land in out_ and err_.
class ExcelBatchTest : public ::testing::Test {
 protected:
  ExcelBatchTest() {
    map_.AddDrive('c');
    // d_ is the host directory behind drive D, so a file put at d_ + "/Data/Sklad.Def" is
    // D:\Data\Sklad.Def to the command.
    d_ = map_.AddDrive('d');
  }
  int Run(const std::vector<std::string>& args) {
    return RunBatchWith({"--drives", map_.map()}, args, out_, err_);
  }
  TempDriveMap map_;
  std::string d_, out_, err_;
};

TEST_F(ExcelBatchTest, WorkbookAndItsDump) {
  const std::vector<Col> cols = {
      {5, "Kod", "Kod", "LN"}, {10, "Nazev", "Nazev", "PM"}, {8, "Cena", "Cena", "N2"}};
  TempDriveMap::Put(d_ + "/Data/Sklad.Def", DefText(cols));
  // The placeholder makes the Out directory exist before the export writes into it.
  TempDriveMap::Put(d_ + "/Out/.keep", "");
  testing::WriteTable("D:\\Data\\Sklad.Def", "D:\\Data\\Sklad.Cds", cols,
                      {{"00042", "Sroub\tM8", "123,50"}, {"00007", "=1+1", "2"}});
  ASSERT_EQ(Run({"excel", "D:\\Data\\Sklad.Cds", "D:\\Data\\Sklad.Def", "D:\\Out\\Sklad.xlsx"}), 0) << err_;
  ASSERT_EQ(Run({"excel", "dump", "D:\\Out\\Sklad.xlsx"}), 0) << err_;
  // Widths are the field widths plus 3: 5, 10 and 8 give 8, 13 and 11. Real tabs part the cells,
  // so the tab inside the name is shown as \t.
  EXPECT_EQ(out_,
            "column 1: width 8, font Courier New 8 000000, right, 00000\n"
            "column 2: width 13, font Courier New 8 000000, left, general\n"
            "column 3: width 11, font Courier New 8 000000, right, ####0,00\n"
            "Kod\tNazev\tCena\n"
            "\n"
            "00042\tSroub\\tM8\t123.5\n"
            "00007\t=1+1\t2\n");
}

TEST_F(ExcelBatchTest, FailuresAndUsage) {
  EXPECT_EQ(Run({"excel", "D:\\Data\\Nic.Cds", "D:\\Data\\Nic.Def", "D:\\Out\\Nic.xlsx"}), 1);
  // An existing file that is no workbook gives 1, as a missing table does; a missing argument
  // gives 2.
  TempDriveMap::Put(d_ + "/Out/bad.xlsx", "not a workbook");
  EXPECT_EQ(Run({"excel", "dump", "D:\\Out\\bad.xlsx"}), 1);
  EXPECT_EQ(Run({"excel", "dump"}), 2);
}

}  // namespace
}  // namespace zorw
