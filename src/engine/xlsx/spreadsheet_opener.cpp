/*
 * Looks up a spreadsheet program in a PATH-style list, then exports a table and starts that
 * program on the workbook. SpreadsheetOpener returns the program as its first element and any
 * leading arguments after it; ExportTableAndOpen appends the workbook's path to those arguments.
 */
#include "xlsx/spreadsheet_opener.h"

#include <unistd.h>

#include <sstream>

#include "common/messages.h"
#include "platform/drives.h"
#include "platform/process.h"
#include "xlsx/table_export.h"

namespace zorw {
namespace {

std::string FindProgram(const std::string& path_env, const std::string& name) {
  std::stringstream dirs(path_env);
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    // "/bin::/usr/bin" yields an empty middle entry; it is skipped, not read as the current
    // directory.
    if (dir.empty()) continue;
    const std::string candidate = dir + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return "";
}

}  // namespace

std::vector<std::string> SpreadsheetOpener(const std::string& path_env) {
  // LibreOffice first where installed: xdg-open exists on most desktops even when no program for
  // workbooks does, and then fails only after the window has reported success.
  for (const char* office : {"localc", "libreoffice", "soffice"}) {
    const std::string program = FindProgram(path_env, office);
    if (program.empty()) continue;
    if (std::string(office) == "localc") return {program};
    // These two start the whole office suite, so the flag is needed to select Calc.
    return {program, "--calc"};
  }
  const std::string xdg = FindProgram(path_env, "xdg-open");
  if (!xdg.empty()) return {xdg};
  return {};
}

bool ExportTableAndOpen(const std::string& table_file, const std::string& def_file, const ReportFont& font,
                        const std::string& path_env) {
  // Looked up before the export, so no workbook is written when nothing could open it.
  const std::vector<std::string> opener = SpreadsheetOpener(path_env);
  if (opener.empty()) {
    InfoBox(kExcelMissing);
    return false;
  }
  const std::string out = ExcelFileFor(table_file);
  if (!ExportTableToXlsx(table_file, def_file, out, font)) return false;
  const std::optional<std::string> host = HostPath(out);
  // The empty check above makes begin() + 1 valid; for {"xdg-open"} this list starts empty.
  std::vector<std::string> args(opener.begin() + 1, opener.end());
  args.push_back(host.value_or(out));
  return StartProcess(opener[0], args, false) != -1;
}

}  // namespace zorw
