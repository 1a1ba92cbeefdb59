// The one-sheet workbook the table export writes and the dump reads back: column widths and styles,
// and the cells (text or number) row by row. Texts are UTF-8 (a workbook is an edge of the system);
// number formats are in the system's own notation, with "," as the decimal separator ("####0,00").
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zorw::xlsx {

struct CellStyle {
  std::string font_name = "Calibri";
  double font_size = 11;
  int32_t color = 0;  // BGR, as the platform stores colours
  bool bold = false;
  bool italic = false;
  bool right = false;      // horizontal alignment right, else left
  std::string num_format;  // "" for the general format
  bool operator==(const CellStyle&) const = default;
};

struct Column {
  double width = 0;  // in characters
  CellStyle style;
  bool operator==(const Column&) const = default;
};

struct Cell {
  enum class Kind { Empty, Text, Number };
  Kind kind = Kind::Empty;
  std::string text;        // Text: the value; Number: its shortest round-trip form
  double number = 0;       // Number only
  std::string num_format;  // the cell's own number format when it differs from the column's
  bool operator==(const Cell&) const = default;
};

struct Sheet {
  std::vector<Column> columns;          // column 1 first
  std::vector<std::vector<Cell>> rows;  // row 1 first; a row may be shorter than the columns
};

// "," and "." swapped: the system's notation to the workbook's and back.
std::string SwapDecimalSeparator(const std::string& format);

}  // namespace zorw::xlsx
