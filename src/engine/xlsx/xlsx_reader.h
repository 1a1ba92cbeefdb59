// Reads the first worksheet of an .xlsx workbook (a zip of XML parts) back into a Sheet: column
// widths and styles from the column records and the style part, cell values from the sheet part and
// the shared strings. Reads any file: damaged or hostile input gives nullopt, never a crash; parts
// that unpack to more than a fixed limit are refused.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "xlsx/xlsx_sheet.h"

namespace zorw::xlsx {

// The largest unpacked part that is read.
inline constexpr size_t kMaxPartSize = 64u << 20;

std::optional<Sheet> ReadXlsx(std::string_view data, std::string* error = nullptr);

}  // namespace zorw::xlsx
