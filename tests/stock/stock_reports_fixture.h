// The small store of the listing tests: three units of two companies, materials of two groups, the
// opening balance of 17 05 and the movements of 17 05 (with a material issued completely), earlier
// movement files of 00 01, 16 12 and 17 04, the page texts of the inventory, the workstation's period
// file and ZorInic.TXT. Golden reports lie in tests/stock/golden (ZORW_UPDATE_GOLDEN=1 rewrites them).
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "stock/stock_fixture.h"
#include "support/batch_run.h"
#include "support/restore_guard.h"

namespace zorw::testing {

inline constexpr const char* kOpening = "D:\\QZorW\\Data\\170401ZorS.Cds";
inline constexpr const char* kMay = "D:\\QZorW\\Data\\170501ZorO.Cds";

class StockReportsFixture : public StockFixture {
 protected:
  void SetUp() override {
    StockFixture::SetUp();
    for (const char* name : {"InvP.Def", "InvR.Def", "InvZ.Def"}) {
      std::filesystem::copy_file(DistPath("DefSoub/") + name, d_ + "/QZorW/DefSoub/" + name);
    }
    std::filesystem::create_directories(map_.map() + "/c/A_Run/PomSoub");
    std::filesystem::create_directories(d_ + "/QZorW/PomSoub");
    std::ofstream(map_.map() + "/c/A_Run/PomSoub/ObdobiZorW.Txt", std::ios::binary) << "17 05\r\n";
    std::ofstream(d_ + "/QZorW/PomSoub/ZorInic.TXT", std::ios::binary)
        << "01 Firma\r\n11 Sprava\r\n01 Stredisko\r\nC:\\Zor\r\n";
  }

  // Runs zorw-batch in-process on the fixture's drive map at 15.05.2017 10:00:00. The run leaves no
  // port, clock or data root behind; the fixture's come back.
  int RunBatchHere(const std::vector<std::string>& args, std::ostringstream& out, std::ostringstream& err) {
    const RestoreGuard restore([this] {
      SetPort(&port_);
      SetClock(&clock_);
      SetDataRoot("D:");
    });
    return RunBatchWith({"--drives", map_.map(), "--today", "15.05.2017", "--time", "10:00:00"}, args, out,
                        err);
  }

  // A row with its material group set (balance field 8, movement field 17).
  static Row Grouped(Row row, const std::string& group) {
    row[row.size() == 13 ? 8 : 17] = group;
    return row;
  }

  void WriteOpening() {
    WriteTable(
        kOpening, ZorSDefPath(),
        {Grouped(Balance("120000000001", 10, 150), "002"), Balance("130000000001", 5, 50),
         Balance("120000000002", 8, 80, "011201"), Grouped(Balance("120000000001", 4, 60, "022101"), "002"),
         Grouped(Balance("200000000001", 3, 90, "022101"), "002")});
  }
  void WriteMay() {
    WriteTable(
        kMay, ZorODefPath(),
        {Grouped(Movement("110", "120000000001", 2, 30), "002"), Movement("510", "130000000001", 1, 10),
         Grouped(Movement("520", "200000000001", 3, 90, "022101", "00002"), "002"),
         Grouped(Movement("120", "120000000003", 6, 36, "011201", "00003"), "002"),
         Grouped(Movement("530", "120000000001", 1, 15, "022101", "00004"), "002")});
  }
  // Movement files before the current period: 00 01, 16 12 and 17 04, one row each.
  void WriteEarlier() {
    WriteTable("D:\\QZorW\\Data\\000101ZorO.Cds", ZorODefPath(),
               {Movement("110", "120000000001", 1, 10, "011101", "00001", "0001")});
    WriteTable("D:\\QZorW\\Data\\161201ZorO.Cds", ZorODefPath(),
               {Movement("510", "130000000001", 1, 10, "011101", "00001", "1612")});
    WriteTable("D:\\QZorW\\Data\\170401ZorO.Cds", ZorODefPath(),
               {Movement("110", "120000000002", 8, 80, "011201", "00001", "1704")});
  }
  void WriteStore() {
    WriteOpening();
    WriteMay();
    WriteEarlier();
  }

  static std::string GoldenPath(const std::string& name) {
    return std::string(ZORW_SOURCE_DIR) + "/tests/stock/golden/" + name + ".Ses";
  }
  static std::string ReadHost(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // Compares a report with its golden file, or rewrites the golden file when ZORW_UPDATE_GOLDEN is set.
  static void ExpectGolden(const std::string& report_host_path, const std::string& name) {
    const std::string actual = ReadHost(report_host_path);
    if (std::getenv("ZORW_UPDATE_GOLDEN") != nullptr) {
      std::filesystem::create_directories(std::filesystem::path(GoldenPath(name)).parent_path());
      std::ofstream(GoldenPath(name), std::ios::binary) << actual;
      return;
    }
    ASSERT_FALSE(actual.empty()) << name;
    EXPECT_EQ(actual, ReadHost(GoldenPath(name))) << name;
  }
};

}  // namespace zorw::testing
