// Converts documents with LibreOffice headless (a private profile, a time limit), so that tests can
// check that another program reads the files the system writes. Skips when LibreOffice is missing.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/process.h"

namespace zorw::testing {

inline std::string SofficePath() {
  for (const char* p :
       {"/usr/bin/soffice", "/usr/local/bin/soffice", "/usr/lib/libreoffice/program/soffice"}) {
    if (access(p, X_OK) == 0) return p;
  }
  return "";
}

// Converts `files` (host paths) into `out_dir` with a filter such as "txt:Text (encoded):UTF8";
// true when LibreOffice ended normally within two minutes.
inline bool OfficeConvert(const std::vector<std::string>& files, const std::string& filter,
                          const std::string& out_dir) {
  const std::string profile = out_dir + "/.profile";
  std::vector<std::string> args = {"120",        SofficePath(),  "-env:UserInstallation=file://" + profile,
                                   "--headless", "--convert-to", filter,
                                   "--outdir",   out_dir};
  args.insert(args.end(), files.begin(), files.end());
  return StartProcess("/usr/bin/timeout", args, true) == 0;
}

inline std::string ReadHostFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace zorw::testing
