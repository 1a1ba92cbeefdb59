// The installer tests' fixture: a fresh drive map (C:, D: and the distribution on E:), the menu and
// desktop folders in the temporary directory, a scripted message port and a fixed clock
// (12.04.2017), and the parser of an Exec line as a desktop launcher reads it.
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/common_fixture.h"
#include "installer_core/install.h"

namespace zorw::test {

class InstallerTest : public CommonTest {
 protected:
  void SetUp() override {
    CommonTest::SetUp();
    std::filesystem::create_directories(map_ + "/e");
    folders_ = {base_ + "/home/.local/share/applications", base_ + "/home/Desktop"};
    SetFreeSpaceProvider([](char) { return int64_t{50'000'000'000}; });
  }

  // A small distribution under E:\{dir}\QZorW: a program, PomSoub with the organisation and period
  // files of the distribution and one more file, two code lists, a Def, a document and a Kvd list.
  void MakeDistribution(const std::string& dir = "E:") {
    const std::string tree = dir + "\\QZorW";
    Write(tree + "\\Programy\\ZorW.Exe", "#!/bin/sh\nexit 0\n");
    std::filesystem::permissions(Host(tree + "\\Programy\\ZorW.Exe"), std::filesystem::perms::owner_exec,
                                 std::filesystem::perm_options::add);
    Write(tree + "\\PomSoub\\ZorInic.TXT", "01 Distribuce\r\n11 Sprava\r\n01 Stredisko\r\nC:\\Zor\r\n");
    Write(tree + "\\PomSoub\\ZorObd.Txt", "26 01\r\n");
    Write(tree + "\\PomSoub\\Zor.Jpg", "picture");
    Write(tree + "\\Cisel\\MJ.Cds", "units 2017");
    Write(tree + "\\Cisel\\DP.Cds", "types 2017");
    Write(tree + "\\DefSoub\\ZorO.Def", "def 2017");
    Write(tree + "\\Dokum\\ZorDokl.Rtf", "rtf");
    Write(tree + "\\KvdSoub\\Zor_Uct.Kvd", "kvd");
    for (const char* f : {"\\Programy\\ZorW.Exe", "\\PomSoub\\Zor.Jpg", "\\Cisel\\MJ.Cds", "\\Cisel\\DP.Cds",
                          "\\DefSoub\\ZorO.Def"}) {
      Stamp(tree + f, 2017, 3, 1, 8, 0, 0);
    }
  }

  InstallRequest Request(char drive, const std::string& source_dir = "E:\\") {
    InstallRequest request;
    request.source_dir = source_dir;
    request.drive = drive;
    request.organisation = DefaultOrganisation();
    request.folders = folders_;
    return request;
  }

  InstallOutcome Run(const InstallRequest& request) {
    progress_.clear();
    return Install(request, [this](int p) { progress_.push_back(p); });
  }

  static bool HostExists(const std::string& path) { return std::filesystem::exists(path); }

  ShortcutFolders folders_;
  std::vector<int> progress_;
};

// An Exec value read as a launcher reads it: the string escapes first, then the quoting into
// arguments, then "%%" as "%". Any other field code or a broken quote gives no arguments.
inline std::vector<std::string> ParseExec(const std::string& value) {
  std::string text;
  for (size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '\\' && i + 1 < value.size()) {
      const char n = value[++i];
      if (n == 's') {
        text += ' ';
      } else if (n == 'n') {
        text += '\n';
      } else if (n == 't') {
        text += '\t';
      } else if (n == 'r') {
        text += '\r';
      } else if (n == '\\') {
        text += '\\';
      } else {
        text += std::string{'\\', n};
      }
    } else {
      text += value[i];
    }
  }
  std::vector<std::string> args;
  std::string current;
  bool in_word = false, quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c == '\\' && i + 1 < text.size() && std::string("\"`$\\").find(text[i + 1]) != std::string::npos) {
        current += text[++i];
      } else if (c == '"') {
        quoted = false;
      } else if (c == '%') {
        if (i + 1 >= text.size() || text[i + 1] != '%') return {};
        current += text[++i];
      } else {
        current += c;
      }
    } else if (c == ' ') {
      if (in_word) args.push_back(current);
      current.clear();
      in_word = false;
    } else if (c == '"') {
      quoted = in_word = true;
    } else if (c == '%') {
      if (i + 1 >= text.size() || text[i + 1] != '%') return {};
      current += text[++i];
      in_word = true;
    } else {
      if (std::string("\\'><~|&;$*?#()`\t\n").find(c) != std::string::npos) return {};
      current += c;
      in_word = true;
    }
  }
  if (quoted) return {};
  if (in_word) args.push_back(current);
  return args;
}

// The value of a key in an entry's text ("" when missing).
inline std::string EntryValue(const std::string& entry, const std::string& key) {
  size_t start = 0;
  while (start < entry.size()) {
    size_t end = entry.find('\n', start);
    if (end == std::string::npos) end = entry.size();
    const std::string line = entry.substr(start, end - start);
    if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
    start = end + 1;
  }
  return "";
}

}  // namespace zorw::test
