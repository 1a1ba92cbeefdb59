#include "xlsx/spreadsheet_opener.h"

#include <unistd.h>

#include <sstream>

namespace zorw {
namespace {

std::string FindProgram(const std::string& path_env, const std::string& name) {
  std::stringstream dirs(path_env);
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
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
    return {program, "--calc"};
  }
  const std::string xdg = FindProgram(path_env, "xdg-open");
  if (!xdg.empty()) return {xdg};
  return {};
}

}  // namespace zorw
