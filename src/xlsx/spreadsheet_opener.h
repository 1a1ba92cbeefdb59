// Finds the program that opens a workbook: LibreOffice Calc where installed, else the desktop's
// opener (xdg-open). The window shows "Aplikace Microsoft Excel neni dostupna !" when there is none.
#pragma once

#include <string>
#include <vector>

namespace zorw {

// The command line (program and its leading arguments) to which the workbook's host path is added;
// empty when nothing can open a workbook. `path_env` is a PATH-style list of directories.
std::vector<std::string> SpreadsheetOpener(const std::string& path_env);

}  // namespace zorw
