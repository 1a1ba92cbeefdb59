// A small store for the computation tests: a temporary drive map with drives C: and D:, the
// installation's ZorO.Def and ZorS.Def on D:, period 17 05, organisation 01 11 01, a fixed clock and
// a scripted message port; helpers that write balance and movement tables (the test support's
// ReadTable reads them).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/data_disk.h"
#include "common/text_helpers.h"
#include "config/organisation.h"
#include "config/period_state.h"
#include "platform/clock.h"
#include "platform/drives.h"
#include "platform/scripted_port.h"
#include "platform/temp_drive_map.h"
#include "stock/zor_proc.h"
#include "support/table_reader.h"
#include "tables/table.h"

namespace zorw::testing {

// A file of the installation's data in the source tree.
inline std::string DistPath(const std::string& tail) {
  return std::string(ZORW_SOURCE_DIR) + "/dist/QZorW/" + tail;
}

class StockFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    map_.AddDrive('c');
    d_ = map_.AddDrive('d');
    std::filesystem::create_directories(map_.map() + "/c/A_Run/Work");
    std::filesystem::create_directories(d_ + "/QZorW/Data");
    std::filesystem::create_directories(d_ + "/QZorW/DefSoub");
    for (const char* name : {"ZorO.Def", "ZorS.Def"}) {
      std::filesystem::copy_file(DistPath("DefSoub/") + name, d_ + "/QZorW/DefSoub/" + name);
    }
    SetClock(&clock_);
    SetDataRoot("D:");
    CurrentPeriod().Set("17 05");
    CurrentOrganisation() = ParseInitText("01 Firma\r\n11 Sprava\r\n01 Stredisko\r\nC:\\Zor\r\n");
  }
  void TearDown() override { SetClock(nullptr); }

  // A balance row of unit 01 11 01 (or `unit`, six characters), 13 fields.
  static Row Balance(const std::string& material, double quantity, double amount,
                     const std::string& unit = "011101") {
    return {"17",
            "04",
            unit.substr(0, 2),
            unit.substr(2, 2),
            unit.substr(4, 2),
            PadRight(material, 12),
            PadRight("Material " + material, 30),
            material.substr(0, 3),
            "001",
            FloatText(10, 2, quantity != 0 ? amount / quantity : 0),
            "KS ",
            FloatText(16, 3, quantity),
            FloatText(15, 2, amount)};
  }
  // A movement row of 26 fields: document `doc` of unit `unit` with type `type`.
  static Row Movement(const std::string& type, const std::string& material, double quantity, double amount,
                      const std::string& unit = "011101", const std::string& doc = "00001",
                      const std::string& period = "1705") {
    return {period.substr(0, 2),
            period.substr(2, 2),
            unit.substr(0, 2),
            unit.substr(2, 2),
            unit.substr(4, 2),
            doc,
            type,
            unit.substr(0, 2),
            unit.substr(2, 2),
            unit.substr(4, 2),
            PadRight("Doklad", 30),
            "10.05.2017",
            "00000",
            "0001",
            PadRight(material, 12),
            PadRight("Material " + material, 30),
            material.substr(0, 3),
            "001",
            "    ",
            "      ",
            "    ",
            FloatText(10, 2, quantity != 0 ? amount / quantity : 0),
            "KS ",
            FloatText(16, 3, quantity),
            FloatText(15, 2, amount),
            PadRight("", 30)};
  }

  static void WriteTable(const std::string& path, const std::string& def, const std::vector<Row>& rows) {
    ZorProc().MakeCdsFile(path, def);
    CdsTable table("Test");
    table.SetFileName(path);
    ASSERT_TRUE(table.Open());
    for (const Row& row : rows) {
      table.Append();
      for (size_t i = 0; i < row.size(); ++i) table.SetString(static_cast<int>(i) + 1, row[i]);
      table.Post();
    }
    ASSERT_TRUE(table.Close());
  }
  static int FieldCountOf(const std::string& path) {
    CdsTable table("Test");
    table.SetFileName(path);
    table.SetReadOnly(true);
    if (!table.Open()) return -1;
    const int n = table.FieldCount();
    table.Close();
    return n;
  }

  TempDriveMap map_;
  std::string d_;
  ScriptedPort port_;
  ScopedPort scoped_{port_};
  FixedClock clock_{LocalDateTime{2017, 5, 15, 10, 0, 0}};
};

}  // namespace zorw::testing
