// The state of the installer window without Qt: the source drive and directory with the entries of
// its directory list, the target drive with the organisation texts read from it, the desktop box,
// and the installation run from the window.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "installer_core/install.h"

namespace zorw {

// One line of the directory list: the directories on the way to the current one, the current one,
// then its subdirectories (indented one step deeper).
struct DirectoryEntry {
  std::string label;  // the directory's name ("c:\" or "/" for a root)
  std::string path;   // the directory it chooses
  int depth = 0;
  bool current = false;
};

// The source drive box's entry for the host file system (where an installed package keeps its
// distribution); every other entry is a drive letter with a colon ("d:").
inline constexpr const char* kHostFileSystem = "/";

class ZorSetModel {
 public:
  // The window is shown: the source starts at the installer's own location (`program_path`, the
  // distribution beside it), the target at C with the organisation texts of C.
  void Show(const std::string& program_path);

  // Drive letters with an entry in the drive map, in order (C always).
  static std::vector<char> MappedDrives();
  // The source drive box: the host file system, then every mapped drive ("c:", "d:", ...).
  static std::vector<std::string> SourceDrives();

  const std::string& source_drive() const { return source_drive_; }
  // Moves the directory list to the root of another drive.
  void SetSourceDrive(const std::string& drive);
  const std::string& source_dir() const { return source_dir_; }
  // Makes a directory of the list current (ignored when it is gone).
  void SetSourceDir(const std::string& dir);
  std::vector<DirectoryEntry> DirectoryEntries() const;

  char target_drive() const { return target_drive_; }
  // Changes the target drive and re-reads its organisation texts.
  void SetTargetDrive(char drive);

  InstallOrganisation organisation;
  bool desktop_shortcut = true;
  int progress = 0;

  // "Instaluj": shows the source tree in the directory edit while it runs (`shown_dir`), reports
  // progress, and shows the chosen directory again at the end.
  InstallOutcome Install(const std::function<void(int)>& on_progress);
  // The text of the edit above the directory list.
  const std::string& shown_dir() const { return shown_dir_; }

 private:
  std::string source_drive_ = kHostFileSystem;
  std::string source_dir_ = "/";
  std::string shown_dir_ = "/";
  char target_drive_ = 'C';
};

}  // namespace zorw
