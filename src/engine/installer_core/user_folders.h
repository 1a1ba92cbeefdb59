// The user's folders that the installer writes into: the applications folder of the menu, the
// desktop folder, and the drive map that ZorW uses when started without ZORW_DRIVES.
#pragma once

#include <string>

namespace zorw {

struct ShortcutFolders {
  std::string applications;  // $XDG_DATA_HOME/applications (the menu)
  std::string desktop;       // the folder `xdg-user-dir DESKTOP` names, else ~/Desktop
};

// The current user's folders, read from the environment and xdg-user-dir (started without a shell).
ShortcutFolders UserShortcutFolders();

// The drive map of a ZorW started from the menu: $XDG_DATA_HOME/zorw/drives, else
// ~/.local/share/zorw/drives (ZORW_DRIVES of this process does not count).
std::string UsualDriveMapDir();

// True when two host paths name the same existing directory (device and inode), or the same text
// when either does not exist.
bool SameHostDir(const std::string& a, const std::string& b);

}  // namespace zorw
