// Tables for the report tests: Def lines, a table file written from rows of texts, the stock example
// of the reports and the golden report files under tests/reports/golden.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/text_helpers.h"
#include "tables/def_file.h"
#include "tables/table.h"

namespace zorw::testing {

struct Col {
  int width;
  const char* name;
  const char* heading;
  const char* type;
};

// One Def line: width, number and name cell, heading, type code; 80 characters.
inline std::string DefLine(int n, const Col& c) {
  std::string line = IntText(c.width, 3) + " " + PadRight(IntText(n, 3) + ". " + c.name, 30) + Spaces(6);
  line += PadRight(c.heading, 30) + c.type;
  return PadRight(line, 80);
}

inline std::string DefText(const std::vector<Col>& cols) {
  std::string def;
  for (size_t i = 0; i < cols.size(); ++i) def += DefLine(static_cast<int>(i) + 1, cols[i]) + "\r\n";
  return def;
}

// Writes the table `table_path` for the Def already written to `def_path`; a row holds one text per
// column (numbers as plain text, written right-aligned in the column width).
inline void WriteTable(const std::string& def_path, const std::string& table_path,
                       const std::vector<Col>& cols, const std::vector<std::vector<std::string>>& rows) {
  ASSERT_TRUE(ReadDef(def_path));
  CdsTable t("T");
  for (const Col& c : cols) {
    const bool memo = c.type == std::string("ME");
    t.AddFieldDef(c.name, memo ? FieldKind::Memo : FieldKind::Text, memo ? 0 : c.width);
  }
  ASSERT_TRUE(t.CreateDataSet());
  for (const auto& row : rows) {
    t.Append();
    for (size_t j = 0; j < row.size(); ++j) {
      const bool numeric = cols[j].type[0] == 'N';
      t.SetString(static_cast<int>(j) + 1, numeric ? PadLeft(row[j], cols[j].width) : row[j]);
    }
    t.Post();
  }
  ASSERT_TRUE(t.SaveToFile(table_path));
}

inline const std::vector<Col> kStockColumns = {{10, "Material", "Material", "PM"},
                                               {20, "Nazev", "Nazev materialu", "PM"},
                                               {10, "Mnozstvi", "Mnozstvi", "N2"}};

inline std::vector<std::vector<std::string>> StockRows() {
  return {{"M001", "Sroub M8", "12,00"},   {"M001", "Matice M8", "12,00"}, {"M002", "Podlozka 8", "10,00"},
          {"M003", "Hrebik 40", "100,50"}, {"M003", "Hrebik 60", "1,25"},  {"M004", "Vrut 4x30", "3,00"},
          {"M004", "Vrut 4x40", "4,00"},   {"M004", "Vrut 4x50", "5,00"}};
}

inline std::string GoldenPath(const std::string& name) {
  return std::string(ZORW_GOLDEN_DIR) + "/" + name + ".Ses";
}

inline std::string ReadGolden(const std::string& name) {
  std::ifstream in(GoldenPath(name), std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// True when the golden files are to be rewritten (ZORW_UPDATE_GOLDEN set).
inline bool UpdatingGolden() {
  return std::getenv("ZORW_UPDATE_GOLDEN") != nullptr;
}

}  // namespace zorw::testing
