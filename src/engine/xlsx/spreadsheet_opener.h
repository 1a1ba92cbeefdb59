// Finds the program that opens a workbook: LibreOffice Calc where installed, else the desktop's
// opener (xdg-open). The window shows "Aplikace Microsoft Excel neni dostupna !" when there is none.
#pragma once

#include <string>
#include <vector>

#include "reports/print_settings.h"

namespace zorw {

// The command line (program and its leading arguments) to which the workbook's host path is added;
// empty when nothing can open a workbook. `path_env` is a PATH-style list of directories.
std::vector<std::string> SpreadsheetOpener(const std::string& path_env);

// The table screen's "  Excel": with no program to open a workbook, the information box
// "Aplikace Microsoft Excel neni dostupna !" and nothing else; otherwise the table is exported to
// ExcelFileFor(table) and the workbook handed to the opener (not waited for). True when opened.
bool ExportTableAndOpen(const std::string& table_file, const std::string& def_file, const ReportFont& font,
                        const std::string& path_env);

}  // namespace zorw
