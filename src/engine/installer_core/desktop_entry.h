// Freedesktop desktop entries that start ZorW on a data disk: the text of an entry with every field
// quoted as the Desktop Entry Specification requires, so that no path (spaces, quotes, "%", "=")
// can break the entry or start anything but the one program with its one argument.
#pragma once

#include <optional>
#include <string>

namespace zorw {

struct DesktopShortcut {
  std::string name;         // "ZorW_D": Name, Comment and the file name ZorW_D.desktop
  std::string program;      // host path of the program started
  std::string argument;     // its one argument (the drive letter)
  std::string working_dir;  // host path: the Path key
  std::string drive_map;    // host path of the drive map handed over in ZORW_DRIVES; "" for none
};

// One Exec argument: as written when it needs no quoting, else in double quotes with '"', '`', '$'
// and '\' escaped; every '%' doubled. The general string escape is not applied here.
std::string QuoteExecArgument(const std::string& argument);
// A string value: '\' doubled, a leading space as \s.
std::string EscapeStringValue(const std::string& value);

// The entry's text, or nullopt when a field is not valid UTF-8 or holds a control character (such an
// entry could not be read back as written). When a drive map is handed over, the program is started
// through env; a program path holding "=" (which env would take for an assignment) is then given
// relative to the working directory, and refused when even that holds "=".
std::optional<std::string> DesktopEntryText(const DesktopShortcut& shortcut);

}  // namespace zorw
