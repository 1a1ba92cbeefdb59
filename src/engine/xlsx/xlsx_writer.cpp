/*
 * Turns a Sheet into a workbook in two passes: the first gives the columns their widths and
 * default formats, the second writes the cells row by row. Both passes take their formats from one
 * cache tied to the open workbook. A single status runs through both loops and stops them at the
 * first library error; the workbook is closed in either case, and only a clean status lets the
 * file take its final name.
 */
#include "xlsx/xlsx_writer.h"

#include <xlsxwriter.h>

#include <cstdio>
#include <map>
#include <tuple>

namespace zorw::xlsx {
namespace {

// Swaps the red and blue bytes and leaves green in place: the BGR value 0x0000FF, pure red,
// becomes 0xFF0000. Bits above the low 24 are dropped.
lxw_color_t RgbOf(int32_t bgr) {
  const uint32_t rgb = ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
  return rgb == 0 ? static_cast<lxw_color_t>(LXW_COLOR_BLACK) : rgb;  // 0 is "automatic" to the library
}

// One format per distinct style, shared by every cell that uses it.
class Formats {
 public:
  explicit Formats(lxw_workbook* book) : book_(book) {}
  lxw_format* Get(const CellStyle& s) {
    // The key must hold each style field that is applied below; a field left out would make two
    // different styles share the first one's format.
    const auto key =
        std::make_tuple(s.font_name, s.font_size, s.color, s.bold, s.italic, s.right, s.num_format);
    auto it = cache_.find(key);
    if (it != cache_.end()) return it->second;
    lxw_format* f = workbook_add_format(book_);
    format_set_font_name(f, s.font_name.c_str());
    format_set_font_size(f, s.font_size);
    format_set_font_color(f, RgbOf(s.color));
    if (s.bold) format_set_bold(f);
    if (s.italic) format_set_italic(f);
    format_set_align(f, s.right ? LXW_ALIGN_RIGHT : LXW_ALIGN_LEFT);
    if (!s.num_format.empty()) format_set_num_format(f, SwapDecimalSeparator(s.num_format).c_str());
    cache_.emplace(key, f);
    return f;
  }

 private:
  // Not owned. The library frees the formats together with the workbook, so the cached pointers
  // must not be used after workbook_close.
  lxw_workbook* book_;
  std::map<std::tuple<std::string, double, int32_t, bool, bool, bool, std::string>, lxw_format*> cache_;
};

}  // namespace

bool WriteXlsx(const Sheet& sheet, const std::string& host_path, std::string* error) {
  const std::string temp = host_path + ".tmp";
  lxw_workbook* book = workbook_new(temp.c_str());
  if (book == nullptr) {
    if (error) *error = "the workbook cannot be created";
    return false;
  }
  lxw_worksheet* ws = workbook_add_worksheet(book, nullptr);
  Formats formats(book);
  lxw_error status = LXW_NO_ERROR;
  for (size_t j = 0; j < sheet.columns.size() && status == LXW_NO_ERROR; ++j) {
    const Column& c = sheet.columns[j];
    status = worksheet_set_column(ws, static_cast<lxw_col_t>(j), static_cast<lxw_col_t>(j), c.width,
                                  formats.Get(c.style));
  }
  for (size_t r = 0; r < sheet.rows.size() && status == LXW_NO_ERROR; ++r) {
    for (size_t j = 0; j < sheet.rows[r].size() && status == LXW_NO_ERROR; ++j) {
      const Cell& cell = sheet.rows[r][j];
      // Skipping a plain empty cell leaves it to the column's default format set above.
      if (cell.kind == Cell::Kind::Empty && cell.num_format.empty()) continue;
      // A row may be longer than the column list; its extra cells start from a default style.
      CellStyle style = j < sheet.columns.size() ? sheet.columns[j].style : CellStyle{};
      if (!cell.num_format.empty()) style.num_format = cell.num_format;
      lxw_format* f = formats.Get(style);
      const auto row = static_cast<lxw_row_t>(r);
      const auto col = static_cast<lxw_col_t>(j);
      if (cell.kind == Cell::Kind::Number) {
        status = worksheet_write_number(ws, row, col, cell.number, f);
      } else if (cell.kind == Cell::Kind::Text) {
        status = worksheet_write_string(ws, row, col, cell.text.c_str(), f);
      } else {
        status = worksheet_write_blank(ws, row, col, f);  // a blank cell that keeps its own format
      }
    }
  }
  // Reached after a failed write too, because closing is also what releases the workbook's memory.
  // The earlier error is kept over the result of closing.
  const lxw_error closed = workbook_close(book);
  if (status == LXW_NO_ERROR) status = closed;
  if (status != LXW_NO_ERROR) {
    if (error) *error = lxw_strerror(status);
    std::remove(temp.c_str());
    return false;
  }
  if (std::rename(temp.c_str(), host_path.c_str()) != 0) {
    if (error) *error = "the workbook cannot be renamed into place";
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

}  // namespace zorw::xlsx
