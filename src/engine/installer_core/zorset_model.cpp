// The installer window's state: drives, the directory list, the organisation texts, the run.
#include "installer_core/zorset_model.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "common/messages.h"
#include "platform/drives.h"
#include "platform/file_system.h"

namespace zorw {

namespace {

char Lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// The directories from the root down to `dir`, each with its name.
std::vector<std::pair<std::string, std::string>> Ancestors(const std::string& dir) {
  // Needs a host path or a drive path with its root separator. "C:\Zor\Data" gives "c:\", then
  // "Zor" with "C:\Zor", then "Data" with "C:\Zor\Data"; only the root entry is lower-cased.
  std::vector<std::pair<std::string, std::string>> chain;
  if (IsHostPath(dir)) {
    chain.emplace_back("/", "/");
    std::string path;
    for (const auto& part : std::filesystem::path(dir).relative_path()) {
      // A trailing slash makes the path iterator yield an empty last part, which would otherwise
      // add a nameless entry.
      if (part.empty()) continue;
      path += "/" + part.string();
      chain.emplace_back(part.string(), path);
    }
    return chain;
  }
  const std::string root = std::string(1, Lower(dir[0])) + ":\\";
  chain.emplace_back(root, root);
  std::string path = dir.substr(0, 2);
  // Index 3 is the first character after "C:\".
  size_t start = 3;
  while (start < dir.size()) {
    size_t end = dir.find('\\', start);
    if (end == std::string::npos) end = dir.size();
    if (end > start) {
      path += "\\" + dir.substr(start, end - start);
      chain.emplace_back(dir.substr(start, end - start), path);
    }
    start = end + 1;
  }
  return chain;
}

std::vector<std::string> Subdirectories(const std::string& dir) {
  std::vector<std::string> names;
  if (IsHostPath(dir)) {
    // With the error code, a directory that cannot be opened yields an empty list instead of an
    // exception.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
      const std::string name = entry.path().filename().string();
      std::error_code ec2;
      if (name[0] != '.' && entry.is_directory(ec2)) names.push_back(name);
    }
    // The iterator gives no particular order, so the names are sorted for a stable list.
    std::sort(names.begin(), names.end());
    return names;
  }
  for (const FileInfo& f : ListMatching(JoinPath(dir, "*.*"))) {
    if ((f.attributes & kAttrDirectory) && f.name != "." && f.name != "..") names.push_back(f.name);
  }
  return names;
}

}  // namespace

// Asking whether C is ready can create its directory in the drive map, so this query may write to
// disk.
std::vector<char> ZorSetModel::MappedDrives() {
  std::vector<char> drives;
  for (char letter = 'a'; letter <= 'z'; ++letter) {
    if (DriveIsReady(static_cast<char>(letter - 'a' + 'A'))) drives.push_back(letter);
  }
  return drives;
}

std::vector<std::string> ZorSetModel::SourceDrives() {
  std::vector<std::string> drives = {kHostFileSystem};
  for (char letter : MappedDrives()) drives.push_back(std::string(1, letter) + ":");
  return drives;
}

void ZorSetModel::Show(const std::string& program_path) {
  // The whole path: cut to 80 characters it could name another directory or none.
  std::string start = InstallerStartDir(program_path);
  // A start directory that lies on a mapped drive is shown by its drive path, so that the drive
  // box and the list agree; otherwise it stays a host path.
  if (const std::optional<std::string> system = SystemPathOf(start)) start = *system;
  source_drive_ = IsHostPath(start) ? kHostFileSystem : std::string(1, Lower(start[0])) + ":";
  source_dir_ = start;
  SetTargetDrive('c');
  progress = 0;
  shown_dir_ = source_dir_;
}

// The root is not checked here: an unreadable drive just shows no subdirectories.
void ZorSetModel::SetSourceDrive(const std::string& drive) {
  source_drive_ = drive;
  source_dir_ = drive == kHostFileSystem ? std::string("/") : drive + "\\";
  shown_dir_ = source_dir_;
}

// Host and drive paths need different existence tests; when the test fails, the directory and the
// shown text both stay as they were.
void ZorSetModel::SetSourceDir(const std::string& dir) {
  if (IsHostPath(dir) ? !PathIsDir(dir) : !DirExistsQuiet(dir)) return;
  source_dir_ = dir;
  shown_dir_ = dir;
}

// Reads the disk on each call. For "/usr/share" the depths are 0 for "/", 1 for "usr", 2 for
// "share" (current) and 3 for its subdirectories.
std::vector<DirectoryEntry> ZorSetModel::DirectoryEntries() const {
  std::vector<DirectoryEntry> entries;
  const auto chain = Ancestors(source_dir_);
  for (size_t i = 0; i < chain.size(); ++i) {
    entries.push_back({chain[i].first, chain[i].second, static_cast<int>(i), i + 1 == chain.size()});
  }
  const int depth = static_cast<int>(chain.size());
  for (const std::string& name : Subdirectories(source_dir_)) {
    entries.push_back({name, JoinPath(source_dir_, name), depth, false});
  }
  return entries;
}

// Overwrites the organisation texts, so edits made for the previous drive are lost.
void ZorSetModel::SetTargetDrive(char drive) {
  target_drive_ = drive;
  organisation = TargetOrganisation(drive);
}

InstallOutcome ZorSetModel::Install(const std::function<void(int)>& on_progress) {
  InstallRequest request;
  request.source_dir = source_dir_;
  request.drive = target_drive_;
  request.organisation = organisation;
  request.desktop_shortcut = desktop_shortcut;
  request.folders = UserShortcutFolders();
  // Only the shown text changes during the run; the request keeps the chosen directory.
  shown_dir_ = SourceTreeOf(source_dir_);
  // The qualifier is needed because the method hides the free function of the same name.
  // `progress` is stored before the callback runs, so the callback can already read the new value.
  const InstallOutcome outcome = zorw::Install(request, [&](int p) {
    progress = p;
    if (on_progress) on_progress(p);
  });
  shown_dir_ = source_dir_;
  return outcome;
}

}  // namespace zorw
