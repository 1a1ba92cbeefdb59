// The table-to-workbook export of the table screen's "  Excel" (`TCdsExcel`): a table and its Def
// as a workbook with the column names in row 1, row 2 empty and the records from row 3; column
// widths, the report font, alignments and the number formats derived from the Def's type codes and
// check modes. A value becomes a number cell only where the column is read as a number and the
// value parses; every other value is a text cell, and no cell is ever a formula.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "reports/print_settings.h"
#include "xlsx/xlsx_sheet.h"

namespace zorw {

// A table with this many records or more is refused.
inline constexpr int kExcelRecordLimit = 0xFFFFA;
inline constexpr const char* kExcelMissing = "Aplikace Microsoft Excel neni dostupna !";

// "C:\A_Run\Work\" + the table file's base name (its name up to the first dot) + ".xlsx".
std::string ExcelFileFor(const std::string& table_file);

// The number format of a column in the system's notation ("" for none): "LN", "PN" and "R2" give
// `width` zeros; a type "N" + d gives "0" and, for d > 0, "," and d zeros, padded on the left with
// "#" to `width`; a check mode digit d gives the same with d decimals and wins over the type.
std::string ExcelNumberFormat(const std::string& type, const std::string& check_mode, int width);

// Builds the sheet of a table and its Def. nullopt after the message when the Def cannot be read,
// the table cannot be opened or it has `limit` records or more ("Tabulka ma priliz mnoho radku !").
// `progress` gets the columns and records done in percent; may be empty.
std::optional<xlsx::Sheet> BuildTableSheet(const std::string& table_file, const std::string& def_file,
                                           const ReportFont& font, int limit = kExcelRecordLimit,
                                           const std::function<void(int)>& progress = {});

// Builds the sheet and writes it to `out_file` (system or host path). False after the message.
bool ExportTableToXlsx(const std::string& table_file, const std::string& def_file,
                       const std::string& out_file, const ReportFont& font, int limit = kExcelRecordLimit,
                       const std::function<void(int)>& progress = {});

}  // namespace zorw
