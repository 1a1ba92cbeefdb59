// The fixture of the sort, summation and conversion tests: a fresh temporary drive map with drive C:
// (the work directory lives there), a scripted message port, a fixed clock, and helpers that write Def
// files and tables and read tables back.
#pragma once

#include <gtest/gtest.h>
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
#include "tables/table.h"

namespace zorw::sorttest {

struct Column {
  int width;
  std::string name;
  std::string type;  // "PM", "N2", "DT", "ZS", ...
  int key = 0;       // key position (column 78 "I")
};

// One 80-character Def line as the system writes it.
inline std::string DefLine(const Column& c, int number) {
  std::string line = IntText(c.width, 3) + " " + IntText(number, 3) + ". " + c.name;
  line = PadRight(line, 40) + c.name;
  line = PadRight(line, 70) + c.type;
  line = PadRight(line, 77) + (c.key > 0 ? "I" + IntTextZ(c.key, 2) : "   ");
  return PadRight(line, 80);
}

inline std::string DefText(const std::vector<Column>& columns) {
  std::string text;
  int n = 0;
  for (const Column& c : columns) text += DefLine(c, ++n) + "\r\n";
  return text;
}

using Rows = std::vector<std::vector<std::string>>;

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string templ = (std::filesystem::temp_directory_path() / "zorw-sorter-XXXXXX").string();
    ASSERT_NE(mkdtemp(templ.data()), nullptr);
    base_ = templ;
    std::filesystem::create_directories(base_ + "/drives/c/A_Run/Work");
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

  void Write(const std::string& path, const std::string& content) {
    ASSERT_EQ(WriteFileAtomic(path, content, false), 0) << path;
  }
  std::string Read(const std::string& path) { return ReadWholeFile(path).value_or("<missing>"); }
  bool Exists(const std::string& path) { return PathIsFile(path); }

  void WriteDef(const std::string& path, const std::vector<Column>& columns) {
    Write(path, DefText(columns));
  }

  // A table of text fields (sizes from `columns`, skipped columns left out) holding `rows`.
  void WriteTable(const std::string& path, const std::vector<Column>& columns, const Rows& rows) {
    std::vector<FieldDef> fields;
    for (const Column& c : columns) {
      if (c.type != "ZS") fields.push_back(FieldDef{c.name, FieldKind::Text, c.width, false});
    }
    WriteTableFields(path, fields, rows);
  }
  void WriteTableFields(const std::string& path, const std::vector<FieldDef>& fields, const Rows& rows) {
    CdsTable t;
    for (const FieldDef& f : fields) t.AddFieldDef(f.name, f.kind, f.size, f.required);
    ASSERT_TRUE(t.CreateDataSet());
    for (const auto& row : rows) {
      t.Append();
      for (size_t i = 0; i < row.size(); ++i) t.SetString(static_cast<int>(i) + 1, row[i]);
      t.Post();
    }
    ASSERT_TRUE(t.SaveToFile(path));
  }

  // Every record of a table file as its field texts.
  Rows ReadRows(const std::string& path, std::vector<FieldDef>* fields = nullptr) {
    CdsTable t;
    t.SetFileName(path);
    t.SetReadOnly(true);
    Rows rows;
    if (!t.Open()) {
      ADD_FAILURE() << "cannot open " << path;
      return rows;
    }
    if (fields) *fields = t.Fields();
    for (t.First(); !t.Eof(); t.Next()) {
      std::vector<std::string> row;
      for (int n = 1; n <= t.FieldCount(); ++n) row.push_back(t.AsString(n));
      rows.push_back(row);
    }
    t.Close();
    return rows;
  }

  std::string base_;
  ScriptedPort port_;
  FixedClock clock_{LocalDateTime{2024, 3, 15, 10, 0, 0}};
};

}  // namespace zorw::sorttest
