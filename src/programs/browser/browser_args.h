// What the table browser is asked to show, from its command line: the hand-over file Kvadra.Kvd
// (table, Def, program key, title, "Zobrazeni"), a list file of tables (ZorWork.Kvd) to choose from,
// or the three words "TABLE DEF Zobrazeni". Paths inside the files may begin with "\QZorW"; they are
// put on the data disk named by C:\A_Run\PomSoub\KvadraDiskP.Def. Texts are Windows-1250.
#pragma once

#include <string>
#include <vector>

namespace zorw {

inline constexpr const char* kKvadraDiskFile = "C:\\A_Run\\PomSoub\\KvadraDiskP.Def";

struct BrowserEntry {
  std::string table;  // path of the table
  std::string def;    // its Def; empty when the list line names none
  std::string title;  // shown as the window's title
};

struct BrowserRequest {
  enum class Form { HandOver, List, Words };
  Form form = Form::Words;
  std::string program_key;           // line 3 of the hand-over file
  std::vector<BrowserEntry> tables;  // one entry, or the choices of a list file
  std::string root;                  // the data disk of KvadraDiskP.Def ("" when missing)
};

// The data-disk root of KvadraDiskP.Def (first line, spaces trimmed); "" when it cannot be read.
std::string ReadKvadraDisk();
// A path of a hand-over or list file put on the data disk: "\QZorW..." gets the root in front.
std::string OnDataDisk(const std::string& path, const std::string& root);

// Reads the arguments (Windows-1250). False with the message in `error` when they are not one of
// the three forms or the file cannot be read; a word form of more than three words says that a path
// holding a space cannot be handed over this way.
bool ParseBrowserArgs(const std::vector<std::string>& args, BrowserRequest* request, std::string* error);

}  // namespace zorw
