// The fixture of the table-core tests: a fresh temporary drive map (drives C: and D:), a scripted
// message port and a fixed clock; helpers that write Def files and tables.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/text_helpers.h"
#include "platform/clock.h"
#include "platform/drives.h"
#include "platform/file_system.h"
#include "platform/message_port.h"
#include "platform/scripted_port.h"
#include "platform/text_codec.h"
#include "support/sqlite_files.h"
#include "tables/table.h"

namespace zorw::tabletest {

// SQLite on a host file directly (to check it, damage it or make a foreign file).
using zorw::testing::ExecSql;
using zorw::testing::QueryRows;

// One Def line as the system writes it: width, number, name, heading, type code, key position.
struct DefCol {
  int width;
  std::string name;
  std::string type = "PM";
  int key = 0;
};

inline std::string DefLine(const DefCol& c, int number) {
  std::string line = IntText(c.width, 3) + IntText(number, 3) + ". " + c.name;
  line = PadRight(line, 40) + c.name;
  line = PadRight(line, 70) + c.type;
  if (c.key > 0) line = PadRight(line, 77) + "I" + IntTextZ(c.key, 2);
  return PadRight(line, 80);
}

inline std::string DefText(const std::vector<DefCol>& cols) {
  std::string text;
  int n = 0;
  for (const DefCol& c : cols) text += DefLine(c, c.type == "ZS" ? 0 : ++n) + "\r\n";
  return text;
}

class TablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string templ = (std::filesystem::temp_directory_path() / "zorw-tables-XXXXXX").string();
    ASSERT_NE(mkdtemp(templ.data()), nullptr);
    base_ = templ;
    std::filesystem::create_directories(base_ + "/drives/c/A_Run/Work");
    std::filesystem::create_directories(base_ + "/drives/d/QZorW");
    ClearPathOverrides();
    SetDriveMapDir(base_ + "/drives");
    SetClock(&clock_);
    SetPort(&port_);
  }

  void TearDown() override {
    SetPort(nullptr);
    SetClock(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(base_, ec);
  }

  std::string Host(const std::string& system_path) { return HostPath(system_path).value(); }

  void Write(const std::string& system_path, const std::string& content) {
    std::filesystem::create_directories(std::filesystem::path(Host(system_path)).parent_path());
    std::ofstream(Host(system_path), std::ios::binary | std::ios::trunc) << content;
  }

  std::string Read(const std::string& system_path) {
    std::ifstream in(Host(system_path), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }

  void WriteDef(const std::string& system_path, const std::vector<DefCol>& cols) {
    Write(system_path, DefText(cols));
  }

  // Writes a table of text fields (name, size) with the given rows.
  void WriteTable(const std::string& path, const std::vector<std::pair<std::string, int>>& fields,
                  const std::vector<std::vector<std::string>>& rows, const std::string& index = "") {
    CdsTable t;
    for (const auto& [name, size] : fields) t.AddFieldDef(name, FieldKind::Text, size);
    t.SetIndexFieldNames(index);
    t.SetFileName(path);
    ASSERT_TRUE(t.CreateDataSet());
    for (const auto& row : rows) {
      t.Append();
      for (size_t i = 0; i < row.size(); ++i) t.SetString(static_cast<int>(i + 1), row[i]);
      t.Post();
    }
    ASSERT_TRUE(t.Close());
  }

  // All rows of a table as texts (AsString).
  std::vector<std::vector<std::string>> Rows(const std::string& path) {
    CdsTable t;
    t.SetFileName(path);
    t.SetReadOnly(true);
    std::vector<std::vector<std::string>> rows;
    if (!t.Open()) return rows;
    for (t.First(); !t.Eof(); t.Next()) {
      std::vector<std::string> row;
      for (int i = 1; i <= t.FieldCount(); ++i) row.push_back(t.AsString(i));
      rows.push_back(row);
    }
    return rows;
  }

  std::string base_;
  ScriptedPort port_;
  FixedClock clock_{LocalDateTime{2021, 6, 15, 10, 0, 0}};
};

}  // namespace zorw::tabletest
