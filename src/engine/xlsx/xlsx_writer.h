// Writes a Sheet as an .xlsx workbook (one worksheet) through libxlsxwriter: every cell is a text or
// a number cell, never a formula, so a text that begins with "=" stays text.
#pragma once

#include <string>

#include "xlsx/xlsx_sheet.h"

namespace zorw::xlsx {

// Writes the workbook to a host path through a temporary file renamed into place. False when the
// library or the file system failed (`error` then names why); nothing is left behind then.
bool WriteXlsx(const Sheet& sheet, const std::string& host_path, std::string* error);

}  // namespace zorw::xlsx
