// The installation of ZorW onto a data disk: the organisation texts offered for a target disk, the
// source tree of a chosen directory, and the installation itself (directories, copies in their order
// and modes, ZorInic.TXT, the first ZorObd.Txt, the menu and desktop entries). Messages go through the
// message port; the one-second pause through the clock.
#pragma once

#include <functional>
#include <string>

#include "installer_core/user_folders.h"

namespace zorw {

// The four lines of ZorInic.TXT.
struct InstallOrganisation {
  std::string company;
  std::string administration;
  std::string centre;
  std::string data_dir;
};

// "01 Rurozudo dudorovur", "11 Sprava", "01 Stredisko", "C:\Zor".
InstallOrganisation DefaultOrganisation();
// The target's {drive}:\QZorW\Pomsoub\ZorInic.TXT (read after ProbeOpen; all spaces removed from the
// fourth line), else the defaults.
InstallOrganisation TargetOrganisation(char drive);

// The chosen directory without its trailing separator, followed by "\QZorW" ("E:\" -> "E:\QZorW";
// a host directory "/usr/share/zorw/" -> "/usr/share/zorw/QZorW").
std::string SourceTreeOf(const std::string& directory);

// Where the installer's directory list starts: $ZORW_DIST, else the distribution installed beside
// the program (../share/zorw), else the one of the build tree, else the program's own directory.
std::string InstallerStartDir(const std::string& program_path);

// "ZorW_" + the drive letter upper-cased.
std::string ShortcutName(char drive);

struct InstallRequest {
  std::string source_dir;  // the chosen directory (system or host path)
  char drive = 'C';        // target drive letter as chosen (d -> d:)
  InstallOrganisation organisation;
  bool desktop_shortcut = true;
  ShortcutFolders folders;  // where the menu and desktop entries go
};

enum class InstallOutcome {
  kInstalled,
  kTextRefused,      // an organisation text holds a control character (a line break, a tab)
  kSourceMissing,    // "Adresar ... neexistuje !"
  kSameTrees,        // source and target are one directory
  kLowSpace,         // fewer than 10,000,000 free bytes on the target
  kInitFileRefused,  // the user gave up creating ZorInic.TXT
  kShortcutRefused,  // an entry could not be written (its message was shown)
};

// Runs the installation; `progress` receives 10, 20, ... 90, 100 and finally 0. An organisation text
// with a control character (below 32, or 127) is refused first, naming its edit: each text is one
// line of ZorInic.TXT, and a line break in one would shift every later line.
InstallOutcome Install(const InstallRequest& request, const std::function<void(int)>& progress);

}  // namespace zorw
